/*
 * Loads the WidgetGallery scene and checks, through its live widgets, that references, starting
 * values and calls written in the scene work. LoadGallery hands out the Controls object and Get
 * reaches components by path below it. The test then feeds in scripted clicks and a stick
 * direction, running a frame after each so that the widgets take them in before anything is
 * checked.
 */
#include "platform/assets/SceneManager.h"
#include "platform/core/World.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Joystick.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetFixture.h"

namespace lc::test {
namespace {

class WidgetSceneTest : public WidgetFixture {
 protected:
  GameObject& LoadGallery() {
    bool loaded = false;
    SceneManager::Get().LoadSceneAsync("WidgetGallery", [&](bool ok, Scene*, const std::string& e) {
      EXPECT_TRUE(ok) << e;
      loaded = ok;
    });
    // The callback writes to locals by reference, so it has to run within this frame, before
    // LoadGallery returns.
    Frame();
    EXPECT_TRUE(loaded);
    Transform* controls = nullptr;
    for (auto& root : World::Get().activeScene().roots())
      if (root->name() == "Canvas") controls = root->transform().Find("Controls");
    EXPECT_NE(controls, nullptr);
    return controls->gameObject();
  }
  template <class T>
  static T& Get(GameObject& from, const std::string& path) {
    Transform* t = from.transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    T* c = t ? t->gameObject().GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
};

TEST_F(WidgetSceneTest, TheGalleryBuildsFromItsSceneWithReferencesAndCallsBetweenWidgets) {
  GameObject& controls = LoadGallery();
  EXPECT_FALSE(log.Contains("", LogLevel::Error)) << "the scene loads without errors";
  Slider& slider = Get<Slider>(controls, "Slider");
  EXPECT_EQ(
      slider.fillRect.Get(),
      controls.transform().Find("Slider/Track/Fill")->gameObject().GetComponent<RectTransform>());
  EXPECT_FLOAT_EQ(slider.value, 0.6f);
  Dropdown& language = Get<Dropdown>(controls, "Language");
  EXPECT_EQ(language.captionText->text, "简体中文");
  // "Settings" opens the language list through a call written in the scene.
  queue.clicks = {"Canvas/Controls/Settings"};
  Frame();
  EXPECT_TRUE(language.IsExpanded());
  // The list item is addressed by its path below the dropdown, so the frame above must have opened
  // the list first.
  queue.clicks = {"Canvas/Controls/Language/Dropdown List/Item 1"};
  Frame();
  EXPECT_EQ(language.value, 1);
  EXPECT_EQ(language.captionText->text, "English");
  // The locked button is drawn disabled and ignores the script.
  Button& locked = Get<Button>(controls, "Locked");
  EXPECT_EQ(locked.currentState(), SelectionState::Disabled);
  // The stick reads the scripted direction while no finger holds it.
  Input::Get().SetStick({1, 0});
  Frame();
  std::vector<Joystick*> sticks;
  World::Get().FindObjectsOfType(sticks);
  // Stops the test here if the count is wrong, since the next check indexes the vector.
  ASSERT_EQ(sticks.size(), 1u);
  EXPECT_EQ(sticks[0]->Direction(), glm::vec2(1, 0));
  // The input object is shared by the whole process, so the stick is centred again before the test
  // ends.
  Input::Get().SetStick({0, 0});
}

}  // namespace
}  // namespace lc::test
