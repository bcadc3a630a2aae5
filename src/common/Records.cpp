#include "common/LanguageInfo.h"
#include "common/SkinInfo.h"

void from_json(const lc::json& j, SkinInfo& info) {
  info.Id = j.value("Id", info.Id);
  info.Name = j.value("Name", info.Name);
  info.Icon = j.value("Icon", info.Icon);
  info.TemplateName = j.value("TemplateName", info.TemplateName);
  info.Price = j.value("Price", info.Price);
}

void from_json(const lc::json& j, SkinInfoList& list) {
  list.list.clear();
  if (j.contains("list")) j.at("list").get_to(list.list);
}

void from_json(const lc::json& j, LanguageInfo& info) {
  if (j.contains("Type")) {
    const lc::json& t = j.at("Type");
    if (t.is_string())
      info.Type = t.get<std::string>() == LanguageName(Language::English) ? Language::English
                                                                          : Language::简体中文;
    else
      info.Type = static_cast<Language>(t.get<int>());
  }
  info.Contents.clear();
  if (j.contains("Contents")) j.at("Contents").get_to(info.Contents);
}

void from_json(const lc::json& j, LanguageList& list) {
  list.list.clear();
  if (j.contains("list")) j.at("list").get_to(list.list);
}
