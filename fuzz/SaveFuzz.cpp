// The save parser: any text either loads or is refused with a reason; a record that loads is
// written back as a save that loads again to the same record (write-then-read round trip).
#include "FuzzSupport.h"
#include "data/SaveInfo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lc::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SaveInfo first;
  std::string error;
  if (!SaveInfo::FromJson(lc::fuzz::Text(data, size), first, error)) {
    lc::fuzz::Require(!error.empty(), "a refused save gives a reason");
    return 0;
  }
  const std::string written = first.ToJson();
  SaveInfo second;
  lc::fuzz::Require(SaveInfo::FromJson(written, second, error), "a written save loads again",
                    written + "\n" + error);
  lc::fuzz::Require(second.ToJson() == written, "a written save reads back to the same record",
                    written + "\n---\n" + second.ToJson());
  return 0;
}
