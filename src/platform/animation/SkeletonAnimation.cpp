/*
 * Builds a figure's parts as child objects and plays clips on them. Loading the data creates or
 * reuses the objects, puts them in the setup pose and starts the optional first animation. After
 * that each Step advances the track times and writes the sampled values straight onto the parts.
 * The lists parts_ and meshes_ run parallel to the parts of the skeleton data, and clips address
 * parts by that same index, so the lists must keep their order and length.
 */
#include "platform/animation/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimatorSystem.h"
#include "platform/animation/SkeletonData.h"
#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace lc {

// The view points into the clip's own name, so it is valid only as long as the skeleton data.
std::string_view TrackEntry::animationName() const {
  return animation ? std::string_view(animation->name) : std::string_view();
}

// trackTime is not capped at the end, so this stays true on later steps. An entry without an
// animation is never complete.
bool TrackEntry::IsComplete() const { return animation && !loop && trackTime >= animation->length; }

// Old entries point at clips of the previous data, so they are dropped before anything is built.
// The starting animation comes last because SetAnimation poses the parts at once.
void SkeletonAnimation::SetSkeletonData(const SkeletonData* data) {
  data_ = data;
  tracks_.clear();
  Build();
  if (data_ && !startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonAnimation::Build() {
  parts_.clear();
  meshes_.clear();
  if (!data_) return;
  for (const SkeletonPart& p : data_->parts) {
    // The skeleton loader accepts a parent only if it is listed earlier, so its object is already
    // in parts_ at this point.
    GameObject* parent =
        p.parent.empty() ? &gameObject() : parts_[size_t(data_->FindPart(p.parent))].Get();
    // A pooled figure keeps the parts it built the first time.
    Transform* existing = parent->transform().Find(p.name);
    GameObject& part = existing ? existing->gameObject() : GameObject::Create(p.name, parent);
    parts_.push_back(Ref<GameObject>(part));
    // The mesh sits on a child of its own, so that the part's offset and size shape only the mesh
    // and are not inherited by the parts attached below.
    Transform* meshT = part.transform().Find(p.name + "Mesh");
    GameObject& mesh = meshT ? meshT->gameObject() : GameObject::Create(p.name + "Mesh", &part);
    mesh.transform().SetLocalPosition(p.offset);
    mesh.transform().SetLocalScale(p.size);
    MeshRenderer* r = mesh.GetComponent<MeshRenderer>();
    if (!r) r = &mesh.AddComponent<MeshRenderer>();
    r->model = p.model;
    meshes_.push_back(Ref<MeshRenderer>(r));
  }
  // Both calls walk the lists filled above, so they have to follow the loop.
  SetToSetupPose();
  SetColor(color_);
}

// Replaces whatever the track was playing and applies the pose immediately instead of at the next
// Step. The returned pointer leads into tracks_, so it must not be kept past a call that clears
// the tracks or starts a higher one.
TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
  const SkeletonClip* clip = data_ ? data_->FindAnimation(name) : nullptr;
  if (!clip || track < 0) {
    Log::Error("skeleton of " + gameObject().Path() + " has no animation \"" + name + "\"");
    return nullptr;
  }
  // Starting track 3 with one track in use grows the list to four and leaves 1 and 2 as empty
  // entries.
  if (size_t(track) >= tracks_.size()) tracks_.resize(size_t(track) + 1);
  tracks_[size_t(track)] = TrackEntry{clip, loop, 0, 1};
  ApplyTracks();
  return &tracks_[size_t(track)];
}

const TrackEntry* SkeletonAnimation::GetCurrent(int track) const {
  if (track < 0 || size_t(track) >= tracks_.size() || !tracks_[size_t(track)].animation)
    return nullptr;
  return &tracks_[size_t(track)];
}

// Empties the slot without removing it, so higher tracks keep their numbers.
void SkeletonAnimation::ClearTrack(int track) {
  if (track >= 0 && size_t(track) < tracks_.size()) tracks_[size_t(track)] = TrackEntry{};
}

void SkeletonAnimation::ClearTracks() { tracks_.clear(); }

// Leaves the tracks and tints alone, so an animation still playing poses its parts again at the
// next Step.
void SkeletonAnimation::SetToSetupPose() {
  if (!data_) return;
  for (size_t i = 0; i < parts_.size(); ++i) {
    GameObject* part = parts_[i].Get();
    if (!part) continue;
    const SkeletonPart& p = data_->parts[i];
    part->transform().SetLocalPosition(p.position);
    part->transform().SetLocalEulerAngles(p.rotation);
    part->transform().SetLocalScale(p.scale);
    if (!part->activeSelf()) part->SetActive(true);
  }
}

void SkeletonAnimation::SetColor(const glm::vec4& color) {
  // Stored even when there is no data yet; Build applies it once the meshes exist.
  color_ = color;
  if (!data_) return;
  for (size_t i = 0; i < meshes_.size(); ++i)
    if (MeshRenderer* r = meshes_[i].Get()) r->tint = data_->parts[i].color * color_;
}

GameObject* SkeletonAnimation::FindPart(const std::string& name) const {
  int i = data_ ? data_->FindPart(name) : -1;
  return i >= 0 && size_t(i) < parts_.size() ? parts_[size_t(i)].Get() : nullptr;
}

// Tracks are written in ascending order without blending, so when two key the same property of a
// part, the higher one wins. Whatever no track keys keeps its last value.
void SkeletonAnimation::ApplyTracks() {
  for (const TrackEntry& e : tracks_) {
    if (!e.animation) continue;
    const SkeletonClip& clip = *e.animation;
    // With length 2 and trackTime 5, a looping entry samples at 1 and a one-shot holds at 2. A
    // loop at exactly 4 is back at 0.
    float t = e.loop ? std::fmod(e.trackTime, clip.length) : std::min(e.trackTime, clip.length);
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
      int part = clip.trackParts[i];
      if (part < 0 || size_t(part) >= parts_.size()) continue;
      if (GameObject* o = parts_[size_t(part)].Get()) clip.tracks[i].Apply(*o, t);
    }
  }
}

// The component's and the entry's time scales multiply: dt 0.1 with scales 2 and 0.5 advances by
// 0.1. Finished one-shots are still applied on each step, which holds their pose.
void SkeletonAnimation::Step(float dt) {
  if (tracks_.empty()) return;
  for (TrackEntry& e : tracks_)
    if (e.animation) e.trackTime += dt * timeScale * e.timeScale;
  ApplyTracks();
}

void SkeletonAnimation::Awake() {
  // Data set earlier through SetSkeletonData takes precedence over the asset name. If the asset is
  // missing, the null passed on leaves the figure empty.
  if (!data_ && !skeletonData.empty()) {
    auto* d = AssetStore::Get().Find<SkeletonData>("Skeletons", skeletonData);
    if (!d) Log::Error("no skeleton \"" + skeletonData + "\" for " + gameObject().Path());
    SetSkeletonData(d);
  }
}

void SkeletonAnimation::OnEnable() {
  Engine::Get().System<AnimatorSystem>().Add(*this);
  registered_ = true;
}

void SkeletonAnimation::OnDisable() {
  // The system may be walking a snapshot that still lists this component; the cleared flag is what
  // makes it skip the step there.
  registered_ = false;
  if (auto* s = Engine::Get().FindSystem<AnimatorSystem>()) s->Remove(*this);
}

}  // namespace lc

// The quoted names are separate from the C++ members, so renaming a member need not change the
// name it is registered under.
LC_REGISTER_COMPONENT(lc::SkeletonAnimation, "SkeletonAnimation",
                      .Field("skeletonData", &lc::SkeletonAnimation::skeletonData)
                          .Field("startingAnimation", &lc::SkeletonAnimation::startingAnimation)
                          .Field("startingLoop", &lc::SkeletonAnimation::startingLoop)
                          .Field("timeScale", &lc::SkeletonAnimation::timeScale)
                          .Method("ClearTracks", &lc::SkeletonAnimation::ClearTracks)
                          .Method("SetToSetupPose", &lc::SkeletonAnimation::SetToSetupPose))
