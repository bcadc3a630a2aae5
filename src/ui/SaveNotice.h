// SaveNotice: tells the player that the game could not save. A save that fails (a full disk, a
// folder that cannot be written) leaves the record in memory and the old file intact, and the
// game tries again at its next save point; without a word the player would learn of it only
// at the next start, with the purchase or best score gone. On a boot-scene object that lives
// across scenes, it watches InfoMgr's failed saves and shows a short line over every scene,
// in the player's language, for a few seconds of real time.
#pragma once

#include "platform/core/Component.h"

namespace lc {
class GameObject;
class Text;
}  // namespace lc

class SaveNotice : public lc::Component {
 public:
  /// Seconds of unscaled time the notice stays up (a paused game counts too).
  float showSeconds = 4;
  /// The label of the line (LanguageList).
  static constexpr const char* kLabel = "存档失败";

  void Awake() override;
  void Update() override;
  /// The notice's text object; shown while a failure is being told.
  lc::Text* text() const;
  bool showing() const;

 private:
  lc::Ref<lc::GameObject> banner_;
  lc::Ref<lc::Text> text_;
  int seen_ = 0;
  double hideAt_ = 0;
};
