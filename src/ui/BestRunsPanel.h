// BestRunsPanel: the title's way into the kept runs and the daily challenge. Its button lists
// the five best runs (distance, day, cause of death), each with a button that watches it with
// the death screen's replay; the daily button starts today's course and shows the day's best.
// Escape (Menu) closes the list. The list's rows are the scene's Row0..Row4 under `Rows`.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace lc {
class GameObject;
class Text;
}  // namespace lc

class BestRunsPanel : public lc::Component {
 public:
  static lc::Ref<BestRunsPanel> Instance;

  lc::Ref<lc::GameObject> Panel;    ///< the list, hidden until opened
  lc::Ref<lc::GameObject> Rows;     ///< Row0..Row4, each with a Text and a WatchBtn
  lc::Ref<lc::Text> EmptyText;      ///< shown while no run is kept
  lc::Ref<lc::Text> DailyBestText;  ///< under the daily button: the day's best, if any

  /// The list is open (the title's keys leave it alone then).
  static bool IsOpen();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Open();
  void Close();
  /// Today's daily challenge: its course, no tutorial.
  void StartDaily();
  void Watch(size_t index);
  /// The rows and the daily line anew, in the current language.
  void Fresh();

  void Watch0() { Watch(0); }
  void Watch1() { Watch(1); }
  void Watch2() { Watch(2); }
  void Watch3() { Watch(3); }
  void Watch4() { Watch(4); }

 private:
  int language_ = -1;  // the language the texts were made in
};
