// The scene loader's node reading: any text is a list of object nodes or an error naming the
// node and field.
#include "FuzzSupport.h"
#include "platform/assets/ObjectTemplate.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lc::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lc::json doc;
  if (!lc::fuzz::Document(data, size, doc)) return 0;
  std::string error;
  std::vector<lc::TemplateNode> nodes;
  if (!lc::ParseSceneNodes(doc, "Scenes/Fuzz.json", nodes, error))
    lc::fuzz::Require(error.rfind("Scenes/Fuzz.json: ", 0) == 0 && nodes.empty(),
                      "a refused scene names its file and keeps no nodes", error);
  return 0;
}
