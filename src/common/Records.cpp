/*
 * Reads the skin and label catalogues from JSON and refuses malformed data with an error that
 * names the field. The list readers check the root through ListOf, then pass each row to its row
 * reader with a path such as "list[3]", which prefixes the error messages. ReadSkinInfoList and
 * ReadLanguageList run the same code inside Checked, which turns the exception into false and a
 * text.
 */
#include "common/LanguageInfo.h"
#include "common/SkinInfo.h"
#include "platform/assets/AssetStore.h"

namespace {

// A list asset's root: an object whose "list" is an array. Anything else (`[]`, `42`, a
// misspelt key) is a broken file, never an empty catalogue.
const lc::json& ListOf(const lc::json& j) {
  if (!j.is_object()) throw lc::DataError("expected an object with a \"list\"");
  if (!j.contains("list")) throw lc::DataError("list: missing");
  return lc::OptArray(j, "list");
}

// `error` is written only on failure, so a text left from an earlier call survives a success; go
// by the return value.
template <class F>
bool Checked(std::string& error, F&& read) {
  try {
    read();
  } catch (const std::exception& e) {
    error = lc::DescribeLoadError(e);
    return false;
  }
  return true;
}

}  // namespace

void from_json(const lc::json& j, SkinInfo& info) { ReadSkinInfo(j, info, "skin"); }

// The values already in `info` serve as the defaults, so a reused record would keep its old fields
// where keys are missing. A throw can leave it partly filled.
void ReadSkinInfo(const lc::json& j, SkinInfo& info, const std::string& at) {
  if (!j.is_object()) throw lc::DataError(at + ": expected an object");
  info.Id = lc::Opt<std::string>(j, "Id", info.Id, at);
  info.Name = lc::Opt<std::string>(j, "Name", info.Name, at);
  info.Icon = lc::Opt<std::string>(j, "Icon", info.Icon, at);
  info.TemplateName = lc::Opt<std::string>(j, "TemplateName", info.TemplateName, at);
  info.Price = lc::Opt<float>(j, "Price", info.Price, at);
  if (info.Id.empty()) throw lc::DataError(at + ".Id: missing or empty");
  // Ids and names end up in file lookups: each must stay inside its folder.
  if (!lc::AssetStore::IsAssetName(info.Id) || info.Id.find('/') != std::string::npos)
    throw lc::DataError(at + ".Id: \"" + info.Id.substr(0, 100) + "\" is not a plain name");
  // Both may be empty, unlike the id, and a slash is not refused separately here; IsAssetName
  // alone decides.
  for (const auto& [key, value] : {std::pair<const char*, const std::string*>{"Icon", &info.Icon},
                                   {"TemplateName", &info.TemplateName}})
    if (!value->empty() && !lc::AssetStore::IsAssetName(*value))
      throw lc::DataError(at + "." + key + ": \"" + value->substr(0, 100) + "\" " +
                          lc::AssetStore::kNameRule);
  if (info.Price < 0) throw lc::DataError(at + ".Price: must not be negative");
}

// A bad root throws before the clear and leaves the old list intact; a bad row throws after it and
// leaves the rows read so far. A second row without an id reports "list[1].Id: missing or empty".
void from_json(const lc::json& j, SkinInfoList& list) {
  const lc::json& rows = ListOf(j);
  list.list.clear();
  for (size_t i = 0; i < rows.size(); ++i) {
    SkinInfo skin;
    ReadSkinInfo(rows[i], skin, "list[" + std::to_string(i) + "]");
    list.list.push_back(std::move(skin));
  }
}

bool ReadSkinInfoList(const lc::json& j, SkinInfoList& list, std::string& error) {
  return Checked(error, [&] { from_json(j, list); });
}

void from_json(const lc::json& j, LanguageInfo& info) { ReadLanguageInfo(j, info, "row"); }

// Without a "Type" key the field keeps its value.
void ReadLanguageInfo(const lc::json& j, LanguageInfo& info, const std::string& at) {
  if (!j.is_object()) throw lc::DataError(at + ": expected an object");
  if (auto it = j.find("Type"); it != j.end()) {
    if (it->is_string()) {
      std::string name = it->get<std::string>();
      if (name == LanguageName(Language::English))
        info.Type = Language::English;
      else if (name == LanguageName(Language::简体中文))
        info.Type = Language::简体中文;
      else
        throw lc::DataError(at + ".Type: unknown language \"" + name + "\"");
    } else {
      int type = lc::As<int>(*it, at + ".Type");
      // Checked before the cast, because static_cast would accept other integers and yield a
      // Language with no name.
      if (type != 0 && type != 1) throw lc::DataError(at + ".Type: unknown language " + it->dump());
      info.Type = static_cast<Language>(type);
    }
  }
  // Cells are appended below, so a reused row must be emptied first.
  info.Contents.clear();
  const lc::json& cells = lc::OptArray(j, "Contents", at);
  for (size_t i = 0; i < cells.size(); ++i)
    info.Contents.push_back(
        lc::As<std::string>(cells[i], at + ".Contents[" + std::to_string(i) + "]"));
}

void from_json(const lc::json& j, LanguageList& list) {
  const lc::json& rows = ListOf(j);
  list.list.clear();
  for (size_t i = 0; i < rows.size(); ++i) {
    LanguageInfo row;
    ReadLanguageInfo(rows[i], row, "list[" + std::to_string(i) + "]");
    list.list.push_back(std::move(row));
  }
  // An empty array is refused because row 0 supplies the label keys; a header with no text rows
  // still passes.
  if (list.list.empty()) throw lc::DataError("list: no header row");
}

bool ReadLanguageList(const lc::json& j, LanguageList& list, std::string& error) {
  return Checked(error, [&] { from_json(j, list); });
}
