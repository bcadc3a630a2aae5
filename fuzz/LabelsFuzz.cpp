// The label table ("LanguageList"): any text is a table of labels or an error naming the
// field; no label has more texts than there are text rows.
#include "FuzzSupport.h"
#include "common/LanguageInfo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lc::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lc::json doc;
  if (!lc::fuzz::Document(data, size, doc)) return 0;
  std::string error;
  LanguageList list;
  if (!ReadLanguageList(doc, list, error)) {
    lc::fuzz::Require(!error.empty(), "a refused label list gives a reason");
    return 0;
  }
  auto table = BuildLabelTable(list);
  lc::fuzz::Require(table.size() <= list.list.at(0).Contents.size(), "one label per header cell");
  for (const auto& [label, texts] : table)
    lc::fuzz::Require(texts.size() < list.list.size(), "one text per text row at most");
  return 0;
}
