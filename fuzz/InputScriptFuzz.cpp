// The simulator's input-script parser: any text is a script whose actions run in time order,
// or an error; applying a parsed script never fails.
#include "FuzzSupport.h"
#include "platform/app/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lc::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lc::InputScript script;
  std::string error;
  if (!script.Parse(lc::fuzz::Text(data, size), error)) {
    lc::fuzz::Require(!error.empty(), "a refused script gives a reason");
    return 0;
  }
  const auto& actions = script.actions();
  for (size_t i = 1; i < actions.size(); ++i)
    lc::fuzz::Require(actions[i - 1].at <= actions[i].at, "actions are in time order");
  lc::Input::Get().Reset();
  if (!actions.empty()) script.Apply(actions.back().at);
  lc::fuzz::Require(script.Finished(), "every action is due by the last one's time");
  lc::Input::Get().Reset();
  return 0;
}
