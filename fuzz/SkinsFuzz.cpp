// The skin catalogue ("CatSkinInfoList", "DogSkinInfoList"): any text is a list of skins with
// ids and usable prices, or an error naming the field.
#include <cmath>

#include "FuzzSupport.h"
#include "common/SkinInfo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lc::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lc::json doc;
  if (!lc::fuzz::Document(data, size, doc)) return 0;
  std::string error;
  SkinInfoList list;
  if (!ReadSkinInfoList(doc, list, error)) {
    lc::fuzz::Require(!error.empty(), "a refused skin list gives a reason");
    return 0;
  }
  for (const SkinInfo& skin : list.list) {
    lc::fuzz::Require(!skin.Id.empty(), "every skin has an id");
    lc::fuzz::Require(std::isfinite(skin.Price) && skin.Price >= 0, "every price is usable");
  }
  return 0;
}
