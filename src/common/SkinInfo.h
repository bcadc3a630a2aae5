// SkinInfo and SkinInfoList: the skin catalogue of the shop. Two information assets hold one
// list each ("CatSkinInfoList", "DogSkinInfoList"); an id is the key in the skin maps and in
// the save record, and every dog skin id is also the name of a dog template.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/Json.h"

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
/// missing key keeps its default.
void from_json(const lc::json& j, SkinInfo& info);
/// Reads { "list": [ skin, ... ] }.
void from_json(const lc::json& j, SkinInfoList& list);
