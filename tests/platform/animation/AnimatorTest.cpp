// Animator: state machines follow triggers, bools and exit times, report their state, fire
// their events once per pass at the right time, pose their parts, and stand still while the
// game is paused.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace lc {
namespace {

// Stands in for a game component whose operations animation events call.
class EventRecorder : public Component {
 public:
  void OpenArea() { calls.push_back({"OpenArea", float(Time::Get().time)}); }
  void CloseArea() { calls.push_back({"CloseArea", float(Time::Get().time)}); }
  void Interrupt() {
    calls.push_back({"Interrupt", float(Time::Get().time)});
    GetComponent<Animator>()->Play("Idle");
  }
  struct Call {
    std::string name;
    float time;
  };
  std::vector<Call> calls;
  int Count(const std::string& n) const {
    return int(
        std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == n; }));
  }
};

const char* kController = R"({
  "parameters": {"Show": "trigger", "Dead": "trigger", "Move": "bool", "Zap": "trigger"},
  "default": "Idle",
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true},
    {"name": "Walk", "length": 0.5, "loop": true,
     "tracks": [{"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, 1, 0]]]}]},
    {"name": "Show", "length": 0.5,
     "tracks": [{"path": "Body", "property": "active", "keys": [[0, false], [0.25, true]]},
                {"path": "Body", "property": "tint", "keys": [[0, [1, 0, 0, 1]]]}]},
    {"name": "Shock", "length": 1.0, "loop": true,
     "events": [{"time": 0.25, "call": "OpenArea"}, {"time": 0.75, "call": "CloseArea"}]},
    {"name": "Trap", "length": 1.0, "loop": true, "events": [{"time": 0.5, "call": "Interrupt"}]},
    {"name": "Dead", "length": 1.0}
  ],
  "transitions": [
    {"from": "Idle", "to": "Walk", "when": ["Move"]},
    {"from": "Walk", "to": "Idle", "when": ["!Move"]},
    {"from": "Idle", "to": "Show", "when": ["Show"]},
    {"from": "Show", "to": "Idle", "exitTime": 1.0},
    {"from": "Idle", "to": "Shock", "when": ["Zap"]},
    {"from": "Any", "to": "Dead", "when": ["Dead"]}
  ]})";

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(Engine::Get().Init(nullptr, {}, err)) << err;
    controller_ = AnimatorController::FromJson(json::parse(kController), err);
    ASSERT_TRUE(controller_) << err;
    GameObject& o = GameObject::Create("box");
    body_ = &GameObject::Create("Body", &o);
    body_->AddComponent<MeshRenderer>();
    recorder_ = &o.AddComponent<EventRecorder>();
    animator_ = &o.AddComponent<Animator>();
    animator_->SetController(controller_.get());
  }
  void TearDown() override { Engine::Get().Shutdown(); }
  std::string State() const { return std::string(animator_->GetCurrentAnimatorStateInfo(0).name); }
  static void Frames(int n, float dt = 1 / 60.f) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
  std::unique_ptr<AnimatorController> controller_;
  GameObject* body_ = nullptr;
  EventRecorder* recorder_ = nullptr;
  Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, FollowsTriggersAndBoolsAndReportsTheStateName) {
  EXPECT_EQ(State(), "Idle");
  animator_->SetBool("Move", true);
  EXPECT_TRUE(animator_->GetBool("Move"));
  Frames(1);
  EXPECT_EQ(State(), "Walk");
  Frames(5);
  EXPECT_EQ(State(), "Walk");  // a bool holds; it is not consumed
  animator_->SetBool("Move", false);
  Frames(1);
  EXPECT_EQ(State(), "Idle");

  // A trigger is consumed by the transition it fires: it fires once.
  animator_->SetTrigger("Zap");
  Frames(1);
  EXPECT_EQ(State(), "Shock");
  animator_->Play("Idle");
  Frames(1);
  EXPECT_EQ(State(), "Idle");

  // Transitions are tried in the order written: with both set, Move (listed first) wins.
  animator_->SetTrigger("Show");
  animator_->SetBool("Move", true);
  Frames(1);
  EXPECT_EQ(State(), "Walk");
  animator_->SetBool("Move", false);
  Frames(1);
  EXPECT_EQ(State(), "Idle");  // one transition a frame
  Frames(1);
  EXPECT_EQ(State(), "Show");  // the trigger waited in Walk, which has no use for it

  // A trigger no transition of this state uses waits until one does, unless reset.
  animator_->SetTrigger("Zap");
  Frames(40);
  EXPECT_EQ(State(), "Shock");  // Show ended into Idle, where Zap fired
  animator_->Play("Idle");
  animator_->SetTrigger("Show");
  Frames(1);
  animator_->SetTrigger("Zap");
  animator_->ResetTrigger("Zap");
  Frames(40);
  EXPECT_EQ(State(), "Idle");

  // From any state, but not into itself again.
  animator_->SetTrigger("Dead");
  Frames(1);
  EXPECT_EQ(State(), "Dead");
  float before = animator_->GetCurrentAnimatorStateInfo(0).normalizedTime;
  animator_->SetTrigger("Dead");
  Frames(1);
  EXPECT_EQ(State(), "Dead");
  EXPECT_GT(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
}

// "Show" lasts 0.5 s and leaves at its end: the frame that crosses 0.5 s is in "Idle", with the
// time left over in that frame already run.
TEST_F(AnimatorTest, LeavesAtTheExitTimeAndCarriesTheRestOfTheFrame) {
  animator_->SetTrigger("Show");
  Frames(1, 0.08f);  // enters Show and runs 0.08 s of it
  EXPECT_EQ(State(), "Show");
  EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.16f, 1e-4f);
  Frames(5, 0.08f);  // 0.48 s
  EXPECT_EQ(State(), "Show");
  Frames(1, 0.08f);  // 0.56 s: 0.06 s past the end
  EXPECT_EQ(State(), "Idle");
  EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.06f, 1e-4f);
}

// Events at 0.25 and 0.75 of a looping 1 s state fire once in each pass, within a frame of
// their time, whatever the frame length (including frames that end exactly on an event).
TEST_F(AnimatorTest, EventsFireOncePerPassAtTheirTime) {
  for (float dt : {1 / 60.f, 0.1f, 0.0625f, 0.05f}) {
    SCOPED_TRACE(dt);
    recorder_->calls.clear();
    animator_->Play("Shock");
    double start = Time::Get().time;
    int frames = int(std::lround(3.0 / dt));
    Frames(frames, dt);
    ASSERT_EQ(recorder_->Count("OpenArea"), 3);
    ASSERT_EQ(recorder_->Count("CloseArea"), 3);
    for (int pass = 0; pass < 3; ++pass) {
      float open = float(recorder_->calls[size_t(2 * pass)].time - start);
      float close = float(recorder_->calls[size_t(2 * pass + 1)].time - start);
      EXPECT_EQ(recorder_->calls[size_t(2 * pass)].name, "OpenArea");
      EXPECT_GE(open, pass + 0.25f - 1e-4f);
      EXPECT_LT(open, pass + 0.25f + dt + 1e-4f);
      EXPECT_GE(close, pass + 0.75f - 1e-4f);
      EXPECT_LT(close, pass + 0.75f + dt + 1e-4f);
    }
  }
}

TEST_F(AnimatorTest, StandsStillWhileTheGameIsPaused) {
  animator_->Play("Shock");
  Frames(6);  // 0.1 s
  float at = animator_->GetCurrentAnimatorStateInfo(0).normalizedTime;
  Time::Get().timeScale = 0;
  animator_->SetTrigger("Dead");
  Frames(120);
  EXPECT_EQ(State(), "Shock");
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, at);
  EXPECT_TRUE(recorder_->calls.empty());
  Time::Get().timeScale = 1;
  Frames(1);
  EXPECT_EQ(State(), "Dead");
}

TEST_F(AnimatorTest, StatesPoseTheirParts) {
  animator_->Play("Show");  // at once: Body hidden, tinted red
  EXPECT_FALSE(body_->activeSelf());
  EXPECT_EQ(body_->GetComponent<MeshRenderer>()->tint, glm::vec4(1, 0, 0, 1));
  Frames(18);  // 0.3 s: shown again (step key at 0.25 s)
  EXPECT_TRUE(body_->activeSelf());

  animator_->SetBool("Move", true);
  animator_->Play("Walk", 0, 0.5f);  // halfway: position keys interpolate
  EXPECT_NEAR(body_->transform().localPosition().y, 0.5f, 1e-4f);
  Frames(6);  // +0.1 s
  EXPECT_NEAR(body_->transform().localPosition().y, 0.7f, 1e-3f);
}

// An event that changes the state ends the pass it was called in; an event no component
// answers is logged.
TEST_F(AnimatorTest, EventsMayChangeTheStateAndUnansweredOnesAreLogged) {
  animator_->Play("Trap");
  Frames(60);
  EXPECT_EQ(recorder_->Count("Interrupt"), 1);
  EXPECT_EQ(State(), "Idle");

  const char* lone = R"({"states": [{"name": "A", "length": 0.1, "loop": true,
      "events": [{"time": 0.05, "call": "NobodyHasThis"}]}]})";
  std::string err;
  auto c = AnimatorController::FromJson(json::parse(lone), err);
  ASSERT_TRUE(c) << err;
  LogCapture log;
  GameObject::Create("lone").AddComponent<Animator>().SetController(c.get());
  Frames(6);
  EXPECT_TRUE(log.Contains("\"NobodyHasThis\"", LogLevel::Error));
}

// An event reaches a receiver on a parent of the animated object (a model child animating).
TEST_F(AnimatorTest, EventsReachComponentsOfParentObjects) {
  GameObject& model = GameObject::Create("Model", &recorder_->gameObject());
  Animator& inner = model.AddComponent<Animator>();
  inner.SetController(controller_.get());
  inner.Play("Shock");
  Frames(20);
  EXPECT_EQ(recorder_->Count("OpenArea"), 1);
}

TEST_F(AnimatorTest, DisablingReturnsToTheDefaultStateWithParametersCleared) {
  animator_->SetBool("Move", true);
  Frames(1);
  ASSERT_EQ(State(), "Walk");
  animator_->gameObject().SetActive(false);
  animator_->gameObject().SetActive(true);
  EXPECT_EQ(State(), "Idle");
  EXPECT_FALSE(animator_->GetBool("Move"));
}

TEST(AnimatorControllerTest, RejectsBrokenControllersWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  } cases[] = {
      {R"({"states": []})", "needs states"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "unique names"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
       "unknown state"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "when": ["Go"]}]})",
       "unknown parameter \"Go\""},
      {R"({"parameters": {"Go": "trigger"}, "states": [{"name": "A"}],
           "transitions": [{"to": "A", "when": ["!Go"]}]})",
       "cannot be negated"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
       "needs \"when\""},
      {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 2, "call": "X"}]}]})",
       "within the state"},
      {R"({"states": [{"name": "A", "tracks": [{"path": "B", "property": "colour", "keys": [[0, 1]]}]}]})",
       "unknown property"},
      {R"({"parameters": {"Go": "float"}, "states": [{"name": "A"}]})", "unknown type"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(AnimatorController::FromJson(json::parse(c.json), err), nullptr) << c.json;
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.json << " -> " << err;
  }
}

// The game's controllers load and carry the parameters, states and event operations the game
// code and templates rely on.
TEST(AnimatorAssetsTest, GameControllersHaveWhatTheGameUses) {
  std::string err;
  ASSERT_TRUE(Engine::Get().Init(nullptr, {}, err)) << err;
  struct Expect {
    const char* controller;
    std::vector<std::string> parameters, states, events;
  } expects[] = {
      {"GuiGui", {"Show", "Shake"}, {"Idle"}, {"PlaySinkSound", "PlayShowSound"}},
      {"ElectricBox", {"Start"}, {}, {"OpenArea", "CloseArea", "PlayPs"}},
      {"SingalLight", {"Normal", "Prepare", "TrainRun"}, {}, {}},
      {"Dog", {"Idle", "Dead", "Move"}, {"Idle"}, {}},
      {"TrashCan", {"Knock"}, {}, {}},
      {"Alligator", {"Bite"}, {}, {}},
      {"Popcat", {"Speak", "Idle"}, {}, {}},
      {"Cat01",
       {"Idle", "DeadbyCar", "Run", "Walk", "KnockOut", "Sink", "StarveToDead", "KnockBlock",
        "ShockToDead"},
       {"Cat01_Idle", "Cat01_Move", "Cat01_Run"},
       {}},
      {"Cat_MaoDie", {"StarveToDead"}, {}, {}},
  };
  auto names = AssetStore::Get().List("Animators");
  for (const std::string& name : names)
    EXPECT_NE(AssetStore::Get().Find<AnimatorController>("Animators", name), nullptr) << name;
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.controller);
    auto* c = AssetStore::Get().Find<AnimatorController>("Animators", e.controller);
    ASSERT_NE(c, nullptr);
    for (const std::string& p : e.parameters) EXPECT_GE(c->FindParameter(p), 0) << p;
    for (const std::string& s : e.states) EXPECT_GE(c->FindState(s), 0) << s;
    for (const std::string& f : e.events) {
      bool found = false;
      for (const AnimatorState& s : c->states)
        for (const AnimatorEvent& ev : s.events) found |= ev.function == f;
      EXPECT_TRUE(found) << f;
    }
    // Every trigger the game sets leads somewhere from some state.
    for (const AnimatorParameter& p : c->parameters) {
      bool used = false;
      for (const AnimatorTransition& t : c->transitions)
        for (const AnimatorCondition& cond : t.conditions)
          used |= c->parameters[size_t(cond.parameter)].name == p.name;
      EXPECT_TRUE(used) << p.name;
    }
  }
  Engine::Get().Shutdown();
}

}  // namespace
}  // namespace lc

LC_REGISTER_COMPONENT(lc::EventRecorder, "TestEventRecorder",
                      .Method("OpenArea", &lc::EventRecorder::OpenArea)
                          .Method("CloseArea", &lc::EventRecorder::CloseArea)
                          .Method("Interrupt", &lc::EventRecorder::Interrupt))
