#include "data/SaveInfo.h"

#include <algorithm>
#include <charconv>

#include "platform/assets/Json.h"
#include "platform/core/Log.h"

namespace {

// JSON text of a float: the shortest decimal that reads back to the same 32-bit float.
void AppendFloat(std::string& out, float value) {
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, result.ptr);
}

// Pretty-prints like nlohmann's dump(4), except that floats go through AppendFloat (every float
// of the record is a 32-bit one, held exactly in the JSON's double).
void Dump(const lc::ordered_json& j, int depth, std::string& out) {
  const std::string indent(static_cast<size_t>(depth + 1) * 4, ' ');
  const std::string closing(static_cast<size_t>(depth) * 4, ' ');
  if (j.is_object()) {
    if (j.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      out += indent;
      out += lc::ordered_json(it.key()).dump();
      out += ": ";
      Dump(it.value(), depth + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += closing + "}";
  } else if (j.is_array()) {
    if (j.empty()) {
      out += "[]";
      return;
    }
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      out += indent;
      Dump(j[i], depth + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += closing + "]";
  } else if (j.is_number_float()) {
    AppendFloat(out, static_cast<float>(j.get<double>()));
  } else {
    out += j.dump();
  }
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

void Unlock(std::vector<std::string>& list, const std::string& id) {
  if (Contains(list, id)) {
    lc::Log::Error("皮肤已拥有，不再解锁:" + id);
    return;
  }
  list.push_back(id);
  lc::Log::Info("解锁皮肤:" + id);
}

int Status(const std::vector<std::string>& owned, const std::string& selected,
           const std::string& id) {
  if (!Contains(owned, id)) return 0;
  return id == selected ? 2 : 1;
}

template <class T>
void ReadKey(const lc::json& j, const char* key, T& field) {
  auto it = j.find(key);
  if (it != j.end()) it->get_to(field);
}

}  // namespace

SaveInfo SaveInfo::NewRecord() {
  lc::Log::Info("新建存档");
  return SaveInfo{};
}

void SaveInfo::UnlockCatSkin(const std::string& skinId) { Unlock(unlockSkinId, skinId); }
void SaveInfo::UnlockDogSkin(const std::string& skinId) { Unlock(unlockDogSkinList, skinId); }

int SaveInfo::CheckCatSkinStatus(const std::string& id) const {
  return Status(unlockSkinId, currentSkinId, id);
}
int SaveInfo::CheckDogSkinStatus(const std::string& id) const {
  return Status(unlockDogSkinList, currentDogSkinID, id);
}

void SaveInfo::AddPlayTimes(int32_t /*time*/) { playTimes += 1; }

std::string SaveInfo::ToJson() const {
  lc::ordered_json j;
  j["currentSkinId"] = currentSkinId;
  j["unlockSkinId"] = unlockSkinId;
  j["currentDogSkinID"] = currentDogSkinID;
  j["unlockDogSkinList"] = unlockDogSkinList;
  j["Money"] = static_cast<double>(Money);
  j["bestScore"] = static_cast<double>(bestScore);
  j["playTimes"] = playTimes;
  j["screenOrientation"] = screenOrientation;
  j["cameraIsOrthographic"] = cameraIsOrthographic;
  j["fieldOfView"] = static_cast<double>(fieldOfView);
  j["orthographicSize"] = static_cast<double>(orthographicSize);
  j["isMute"] = isMute;
  j["minOrthographicSize"] = static_cast<double>(minOrthographicSize);
  j["maxOrthographicSize"] = static_cast<double>(maxOrthographicSize);
  j["minPerspectiveSize"] = static_cast<double>(minPerspectiveSize);
  j["maxPerspectiveSize"] = static_cast<double>(maxPerspectiveSize);
  j["language"] = static_cast<int>(language);
  std::string out;
  Dump(j, 0, out);
  out += "\n";
  return out;
}

bool SaveInfo::FromJson(const std::string& text, SaveInfo& out, std::string& error) {
  try {
    lc::json j = lc::json::parse(text);
    if (!j.is_object()) {
      error = "not a JSON object: " + std::string(j.type_name());
      return false;
    }
    SaveInfo r;
    ReadKey(j, "currentSkinId", r.currentSkinId);
    ReadKey(j, "unlockSkinId", r.unlockSkinId);
    ReadKey(j, "currentDogSkinID", r.currentDogSkinID);
    ReadKey(j, "unlockDogSkinList", r.unlockDogSkinList);
    ReadKey(j, "Money", r.Money);
    ReadKey(j, "bestScore", r.bestScore);
    ReadKey(j, "playTimes", r.playTimes);
    ReadKey(j, "screenOrientation", r.screenOrientation);
    ReadKey(j, "cameraIsOrthographic", r.cameraIsOrthographic);
    ReadKey(j, "fieldOfView", r.fieldOfView);
    ReadKey(j, "orthographicSize", r.orthographicSize);
    ReadKey(j, "isMute", r.isMute);
    ReadKey(j, "minOrthographicSize", r.minOrthographicSize);
    ReadKey(j, "maxOrthographicSize", r.maxOrthographicSize);
    ReadKey(j, "minPerspectiveSize", r.minPerspectiveSize);
    ReadKey(j, "maxPerspectiveSize", r.maxPerspectiveSize);
    int language = static_cast<int>(r.language);
    ReadKey(j, "language", language);
    r.language = static_cast<Language>(language);
    out = std::move(r);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}
