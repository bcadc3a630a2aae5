// SkinInfo and SkinInfoList: the skin catalogue of the shop. Two information assets hold one
// list each ("CatSkinInfoList", "DogSkinInfoList"); an id is the key in the skin maps and in
// the save record, and every dog skin id is also the name of a dog template.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Json.h"

struct SkinInfo {
  std::string Id;            ///< "Cat000", "Dog001"
  std::string Name;          ///< label key of the display name
  std::string Icon;          ///< sprite name of the shop icon
  std::string TemplateName;  ///< cat model template; unused for dog skins
  float Price = 0;           ///< money
};

struct SkinInfoList {
  std::vector<SkinInfo> list;
};

/// Reads { "Id": ..., "Name": ..., "Icon": ..., "TemplateName": ..., "Price": ... }; a
/// missing key keeps its default. Strings must be strings, the price a finite number of at
/// least 0, the id non-empty; otherwise throws lc::DataError naming the field after `at`.
void ReadSkinInfo(const lc::json& j, SkinInfo& info, const std::string& at);
void from_json(const lc::json& j, SkinInfo& info);
/// Reads { "list": [ skin, ... ] }; any other root is an error.
void from_json(const lc::json& j, SkinInfoList& list);
/// The same without throwing: false with "field: reason".
bool ReadSkinInfoList(const lc::json& j, SkinInfoList& list, std::string& error);
