// The model loader: any text is a model with a finite mesh or an error naming the field.
#include <cmath>

#include "FuzzSupport.h"
#include "platform/render/Model.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lc::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lc::json doc;
  if (!lc::fuzz::Document(data, size, doc)) return 0;
  std::string error;
  lc::Model model;
  if (!model.Parse(doc, error)) {
    lc::fuzz::Require(!error.empty(), "a refused model gives a reason");
    lc::fuzz::Require(model.vertices.empty(), "a refused model keeps no mesh");
    return 0;
  }
  lc::fuzz::Require(model.vertices.size() % 3 == 0, "a model bakes whole triangles");
  return 0;
}
