// LanguageInfo and LanguageList: the label asset "LanguageList". Row 0 is the header of label
// keys, one per column; row 1 holds the 简体中文 texts and row 2 the English ones, cell i being
// the text of header cell i. The resource manager turns it into the label table.
#pragma once

#include <string>
#include <vector>

#include "common/Language.h"
#include "platform/assets/Json.h"

struct LanguageInfo {
  Language Type = Language::简体中文;  ///< not consulted by the lookup, which goes by row
  std::vector<std::string> Contents;
};

struct LanguageList {
  std::vector<LanguageInfo> list;
};

/// Reads { "Type": 0 | "简体中文", "Contents": [ ... ] }.
void from_json(const lc::json& j, LanguageInfo& info);
/// Reads { "list": [ row, ... ] }.
void from_json(const lc::json& j, LanguageList& list);
