/*
 * Reads a skeleton from JSON: a list of parts, each naming its parent, and the animations that
 * move them. Parts come first, since each animation track is tied to a part index while it loads.
 * Any invalid entry abandons the whole skeleton with a reason in `error`. The loader at the end
 * registers this with the asset store under "Skeletons".
 */
#include "platform/animation/SkeletonData.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/Files.h"

namespace lc {

// The pointer leads into the `animations` vector, so adding or removing clips would invalidate it.
const SkeletonClip* SkeletonData::FindAnimation(const std::string& name) const {
  for (const SkeletonClip& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

// The index also fits the part and mesh lists that SkeletonAnimation builds in the same order.
int SkeletonData::FindPart(const std::string& name) const {
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i].name == name) return int(i);
  return -1;
}

std::unique_ptr<SkeletonData> SkeletonData::FromJson(const json& j, std::string& error) {
  auto d = std::make_unique<SkeletonData>();
  try {
    for (const json& p : OptArray(j, "parts")) {
      SkeletonPart part;
      part.name = Opt<std::string>(p, "name", "");
      part.parent = Opt<std::string>(p, "parent", "");
      // Parents, tracks and lookups refer to parts by name, so a duplicate would be ambiguous.
      if (part.name.empty() || d->FindPart(part.name) >= 0) {
        error = "parts need unique names";
        return nullptr;
      }
      // Requiring the parent first lets the figure be built in one pass. It also rules out cycles
      // and a part naming itself, as the part is not in the list yet.
      if (!part.parent.empty() && d->FindPart(part.parent) < 0) {
        error =
            "part \"" + part.name + "\": its parent \"" + part.parent + "\" must come before it";
        return nullptr;
      }
      // Each placement field is optional; an absent key leaves the member's default.
      if (p.contains("position")) part.position = ReadVec3(p["position"]);
      if (p.contains("rotation")) part.rotation = ReadVec3(p["rotation"]);
      if (p.contains("scale")) part.scale = ReadVec3(p["scale"], {1, 1, 1});
      if (p.contains("size")) part.size = ReadVec3(p["size"], {1, 1, 1});
      if (p.contains("offset")) part.offset = ReadVec3(p["offset"]);
      if (p.contains("color")) part.color = ReadColor(p["color"]);
      part.model = Opt<std::string>(p, "model", "Cube");
      d->parts.push_back(std::move(part));
    }
    if (d->parts.empty()) {
      error = "a skeleton needs parts";
      return nullptr;
    }
    // Named so that the object outlives the loop; items() only refers to it.
    const json animations = j.value("animations", json::object());
    for (auto& [name, a] : animations.items()) {
      SkeletonClip clip;
      clip.name = name;
      clip.length = Opt<float>(a, "length", 1.0f);
      if (!(clip.length > 0)) {
        error = "animation \"" + name + "\": length must be positive";
        return nullptr;
      }
      const json& tracks = OptArray(a, "tracks");
      for (size_t i = 0; i < tracks.size(); ++i) {
        AnimatorTrack track;
        std::string where = "animation \"" + name + "\" track " + std::to_string(i);
        if (!ReadAnimatorTrack(tracks[i], track, where, error)) return nullptr;
        // The path is matched whole against part names, not walked as a slash-separated path. An
        // empty one fails, since no part is nameless.
        if (d->FindPart(track.path) < 0) {
          error = where + ": no part \"" + track.path + "\"";
          return nullptr;
        }
        // Pushed together with the track, so that trackParts[i] is always the part moved by
        // tracks[i].
        clip.trackParts.push_back(d->FindPart(track.path));
        clip.tracks.push_back(std::move(track));
      }
      d->animations.push_back(std::move(clip));
    }
  } catch (const std::exception& e) {
    // Covers values of the wrong JSON type, which throw while being read.
    error = DescribeLoadError(e);
    return nullptr;
  }
  return d;
}

namespace {
// Adds the file path to reasons from FromJson, which does not know it.
std::unique_ptr<Asset> LoadSkeleton(const std::string& path, std::string& error) {
  json j;
  if (!ReadJsonFile(path, j, error)) return nullptr;
  auto d = SkeletonData::FromJson(j, error);
  if (!d) error = path + ": " + error;
  return d;
}
const bool kRegistered = [] {
  AssetStore::RegisterLoader("Skeletons", ".json", LoadSkeleton);
  return true;
}();
}  // namespace

}  // namespace lc
