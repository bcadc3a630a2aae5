// LanguageInfo and LanguageList: the label asset "LanguageList". Row 0 is the header of label
// keys, one per column; row 1 holds the 简体中文 texts and row 2 the English ones, cell i being
// the text of header cell i. The resource manager turns it into the label table.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "common/Language.h"
#include "platform/core/Json.h"

struct LanguageInfo {
  Language Type = Language::简体中文;  ///< not consulted by the lookup, which goes by row
  std::vector<std::string> Contents;
};

struct LanguageList {
  std::vector<LanguageInfo> list;
};

/// Reads { "Type": 0 | "简体中文", "Contents": [ ... ] }; cells must be strings. Throws
/// lc::DataError naming the field after `at`.
void ReadLanguageInfo(const lc::json& j, LanguageInfo& info, const std::string& at);
void from_json(const lc::json& j, LanguageInfo& info);
/// Reads { "list": [ row, ... ] } with at least the header row; any other root is an error.
void from_json(const lc::json& j, LanguageList& list);
/// The same without throwing: false with "field: reason".
bool ReadLanguageList(const lc::json& j, LanguageList& list, std::string& error);

/// The label table of a label asset: each header key to its texts, one per text row in row
/// order. A row shorter than the header ends that label's list there, so its language reads
/// as missing rather than as another's text.
std::unordered_map<std::string, std::vector<std::string>> BuildLabelTable(const LanguageList& list);
