// Scenario tests: the assembled game with nothing stood in. The real engine boots with the
// shipped assets and a data folder of its own, the play scene loads as for a player, and input
// arrives through the same timed actions lanecat-sim reads (stick, buttons, clicks, fingers).
// Each frame the fixture keeps what the simulator's trace would print, so a test asserts what a
// player or an outside tool sees: money, hunger, the cat's place, what was picked, the death.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cat/CatControl.h"
#include "flow/PlayFixture.h"
#include "items/ItemBase.h"
#include "platform/app/Backend.h"
#include "platform/app/InputScript.h"
#include "platform/app/Screen.h"
#include "platform/app/Trace.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RectTransform.h"
#include "run/RoundControl.h"

namespace lc::test {

/// A minute of play for runs that must go the same way twice: forward with sidesteps both
/// ways, runs of a few seconds, a stop and a diagonal back, across roads and rails.
inline constexpr const char* kZigzagMinute = R"([
    {"at": 0, "stick": [0, 1]},
    {"at": 2, "press": "Run"}, {"at": 5, "release": "Run"},
    {"at": 6, "stick": [1, 0.4]}, {"at": 7.5, "stick": [0, 1]},
    {"at": 11, "stick": [-1, 0.3]}, {"at": 13, "stick": [0, 1]},
    {"at": 16, "press": "Run"}, {"at": 19, "release": "Run"},
    {"at": 22, "stick": [0, 0]}, {"at": 24, "stick": [-0.6, -0.6]},
    {"at": 25, "stick": [0.2, 1]},
    {"at": 30, "press": "Run"}, {"at": 34, "release": "Run"},
    {"at": 38, "stick": [1, 0.2]}, {"at": 40, "stick": [0, 1]},
    {"at": 46, "press": "Run"}, {"at": 50, "release": "Run"},
    {"at": 53, "stick": [-1, 0.5]}, {"at": 55, "stick": [0, 1]}
  ])";

/// The nine maps a ground block draws from.
inline const std::vector<std::string> kMaps = {
    "Map_ConstructionSite", "Map_Harbor",       "Map_Hospital", "Map_MoviePark", "Map_Park",
    "Map_ParkingLot",       "Map_PowerStation", "Map_Show",     "Map_SmallPark"};

/// `script` with the actions of `more` woven in where their times fall (a script's actions go in
/// time order; at one time, the script's own come first).
inline std::string WithActions(const std::string& script, const std::string& more) {
  json actions = json::parse(script);
  for (json& a : json::parse(more)) actions.push_back(std::move(a));
  std::stable_sort(actions.begin(), actions.end(), [](const json& x, const json& y) {
    return x["at"].get<double>() < y["at"].get<double>();
  });
  return actions.dump();
}

/// A script of hisses (a tenth of a second each) every `every` seconds from `first` until `end`.
inline std::string Hisses(int first, int end, int every) {
  json actions = json::array();
  for (int at = first; at < end; at += every) {
    actions.push_back({{"at", at}, {"press", "Hiss"}});
    actions.push_back({{"at", at + 0.1}, {"release", "Hiss"}});
  }
  return actions.dump();
}

/// The headless backend with an input script applied each frame, its times counted from the
/// moment the script was given, and then any other input source (an autopilot) given.
class ScriptedBackend : public Backend {
 public:
  bool PollEvents() override {
    if (script_) script_->Apply(Time::Get().unscaledTime - start_);
    if (player) player();
    return true;
  }
  /// Called in each frame's input phase after the script, to play as a player would.
  std::function<void()> player;
  void Drive(std::unique_ptr<InputScript> script) {
    script_ = std::move(script);
    start_ = Time::Get().unscaledTime;
  }

 private:
  std::unique_ptr<InputScript> script_;
  double start_ = 0;
};

/// An object of the real template `name` from the pools, at `pos` in the world and active;
/// pick-ups are born as a lane would bear them. nullptr for an unknown name.
inline GameObject* PlaceFromPools(const std::string& name, glm::vec3 pos) {
  GameObject* obj = ResControl::instance->GetObjByName(name);
  if (!obj) return nullptr;
  obj->transform().SetPosition(pos);
  obj->SetActive(true);
  if (auto* item = obj->GetComponent<ItemBase>()) item->Born(0);
  return obj;
}

class ScenarioTest : public PlayTest {
 protected:
  std::unique_ptr<Backend> MakeBackend() override {
    auto backend = std::make_unique<ScriptedBackend>();
    backend_ = backend.get();
    return backend;
  }

  /// Boots to the title and starts a run as a player who has played before (no tutorial), with
  /// `save` fields over the defaults.
  void StartRun(json save = json::object()) {
    WriteVeteranSave(std::move(save));
    StartPlay();
  }

  /// Boots as the game opens and stays on the title. `save` fields go over a veteran's save;
  /// a null `save` starts with no save file at all, as a first start does.
  void StartTitle(json save = json::object()) {
    if (!save.is_null()) WriteVeteranSave(std::move(save));
    SceneManager::Get().LoadSceneAsync("Boot");
    ASSERT_TRUE(StepUntil([] {
      return SceneManager::Get().ActiveSceneName() == "Title" && !SceneManager::Get().HasPending();
    })) << "never reached the title";
  }

  /// The object at `path` ("Canvas/MainPanel/StartBtn") in the open scenes; null when none.
  static GameObject* Find(const std::string& path) {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto& scene : World::Get().scenes())
      for (auto& root : scene->roots()) {
        if (root->name() != first) continue;
        if (slash == std::string::npos) return root.get();
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
      }
    return nullptr;
  }
  /// Clicks the widget at `path` as lanecat-sim's "click" action does, and runs that frame.
  void Click(const std::string& path) {
    int misses = log.Count("no widget to click");
    Drive("[{\"at\": 0, \"click\": \"" + path + "\"}]");
    Frames(1);
    EXPECT_EQ(log.Count("no widget to click"), misses) << "nothing to click at " << path;
  }
  /// The path of the first active button whose scene-bound click calls `method`.
  static std::string ButtonCalling(const std::string& method) {
    std::vector<Button*> buttons;
    World::Get().FindObjectsOfType(buttons);
    for (Button* b : buttons)
      for (const WidgetCall& call : b->onClick.calls)
        if (call.method == method) return b->gameObject().Path();
    ADD_FAILURE() << "no button calls " << method;
    return {};
  }
  /// A finger taps the widget at `path`, at `where` across its rectangle (0..1 from its
  /// lower-left corner): down in one frame, up in the next.
  void Tap(const std::string& path, glm::vec2 where = {0.5f, 0.5f}) {
    GameObject* o = Find(path);
    ASSERT_TRUE(o) << path;
    Tap(*o, where);
  }
  /// As above, for a widget that shares its path with others (slots of one template).
  void Tap(GameObject& widget, glm::vec2 where = {0.5f, 0.5f}) {
    WidgetRect r = widget.GetComponent<RectTransform>()->ScreenRect();
    glm::vec2 p = r.position + r.size * where;
    std::string at =
        "[" + std::to_string(p.x) + ", " + std::to_string(Screen::height() - p.y) + "]";
    Drive("[{\"at\": 0, \"pointer\": \"down\", \"id\": 1, \"position\": " + at +
          "}, {\"at\": 0.01, \"pointer\": \"up\", \"id\": 1, \"position\": " + at + "}]");
    Frames(2);
  }

  /// Replaces the input with a script in lanecat-sim's format; its "at" times count from now.
  void Drive(const std::string& scriptJson) {
    auto script = std::make_unique<InputScript>();
    std::string error;
    ASSERT_TRUE(script->Parse(scriptJson, error)) << error;
    backend_->Drive(std::move(script));
  }
  /// Holds the stick at (x, y) from now on (y is forward, +Z).
  void Hold(float x, float y) {
    Drive("[{\"at\": 0, \"stick\": [" + std::to_string(x) + ", " + std::to_string(y) + "]}]");
  }

  /// Runs `frames` frames of 1/60 s, keeping each frame's trace line.
  /// `frameSeconds` gives every frame another length, as a real display's frames have.
  void Frames(int frames, float frameSeconds = 1 / 60.f) {
    for (int i = 0; i < frames; ++i) {
      Engine::Get().Frame(frameSeconds);
      ordered_json line;
      line["frame"] = Time::Get().frameCount;
      ForEachTraceWriter([&](const TraceWriter& w) { w(line); });
      trace.push_back(std::move(line));
    }
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  /// Lets `play` work the controls in every frame's input phase from now on (empty: stop).
  void Play(std::function<void()> play) { backend_->player = std::move(play); }
  /// Runs frames until `done` holds, at most `seconds`; false if it never did.
  template <class F>
  bool SecondsUntil(float seconds, F done) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  CatControl* Cat() const {
    RoundControl* rc = RoundControl::Instance.Get();
    RunCat* cat = rc ? rc->Cat.Get() : nullptr;
    return cat ? cat->GetComponent<CatControl>() : nullptr;
  }
  glm::vec3 CatPos() const { return Cat()->transform().position(); }

  /// Takes an object of the real template `name` from the pools and puts it at `pos` in the
  /// world; pick-ups are born as a lane would bear them.
  GameObject* Place(const std::string& name, glm::vec3 pos) { return PlaceFromPools(name, pos); }

  /// The death reason of the run so far, from the trace; empty while the cat lives.
  std::string Death() const {
    for (auto& line : trace)
      if (line.contains("death")) return line["death"].get<std::string>();
    return {};
  }

  std::vector<ordered_json> trace;

 private:
  ScriptedBackend* backend_ = nullptr;
};

/// A scenario whose cat cannot die (lanecat-sim's --invulnerable), for runs that must last.
class InvulnerableScenario : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    CatControl::invulnerable = true;
  }
  void TearDown() override {
    CatControl::invulnerable = false;
    ScenarioTest::TearDown();
  }
};

}  // namespace lc::test
