// KeysFixture: scenario tests played with keys alone, as a keyboard player looks at the screen
// and presses arrows towards the button they want, then Enter.
#pragma once

#include <string>

#include "platform/widgets/FocusNavigator.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {

class KeysScenarioTest : public ScenarioTest {
 protected:
  static FocusNavigator& Nav() { return Engine::Get().System<FocusNavigator>(); }
  static std::string FocusPath() {
    Selectable* s = Nav().focused();
    return s ? s->gameObject().Path() : "";
  }
  static glm::vec2 Centre(const GameObject& o) {
    return o.GetComponent<RectTransform>()->ScreenRect().center();
  }
  /// Types `key` (an SDL key name) as a keyboard would: down, and up a few frames later.
  void Key(const std::string& key) {
    Drive(R"([{"at": 0, "keydown": ")" + key + R"("}, {"at": 0.05, "keyup": ")" + key + R"("}])");
    Frames(6);
  }
  /// Presses arrows towards `target` as a player looking at the screen would, until it has the
  /// focus; false when it never gets there.
  bool WalkTo(GameObject& target) {
    Frames(1);
    for (int i = 0; i < 24; ++i) {
      Selectable* s = Nav().focused();
      if (s && &s->gameObject() == &target) return true;
      if (!s) {
        Key("Down");  // nothing has the focus yet: any arrow gives it
        continue;
      }
      glm::vec2 d = Centre(target) - Centre(s->gameObject());
      bool across = std::abs(d.x) > std::abs(d.y);
      const char* first = across ? (d.x > 0 ? "Right" : "Left") : (d.y > 0 ? "Up" : "Down");
      const char* second = across ? (d.y > 0 ? "Up" : "Down") : (d.x > 0 ? "Right" : "Left");
      Key(first);
      if (Nav().focused() == s) Key(second);
      if (Nav().focused() == s) return false;  // stuck
    }
    return false;
  }
  bool WalkTo(const std::string& path) {
    GameObject* o = Find(path);
    EXPECT_TRUE(o) << path;
    return o && WalkTo(*o);
  }
  /// Walks to `path` and presses Enter there.
  void Press(const std::string& path) {
    ASSERT_TRUE(WalkTo(path)) << "the keys never reach " << path << " (focus on " << FocusPath()
                              << ")";
    Key("Return");
  }
};

}  // namespace lc::test
