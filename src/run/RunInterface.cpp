#include "run/RunInterface.h"

lc::Ref<RunInterface>& RunInterface::Registered() {
  static lc::Ref<RunInterface> current;
  return current;
}

// An interface of an unloaded scene reads as none, so the first one of each load wins.
RunInterface::RunInterface() {
  if (!Registered()) Registered() = lc::Ref<RunInterface>(this);
}

RunInterface* RunInterface::Current() { return Registered().Get(); }
