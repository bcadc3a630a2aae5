/*
 * Checks that a timed list of input actions, written as JSON, is parsed strictly and then played
 * into the input state. Parse turns the text into actions or fails with an error message, and
 * Apply, called once a frame with the current time, feeds the due ones to the single shared Input,
 * where the first test reads them back. The other two tests stop at Parse and look only at its
 * result and message.
 */
#include "platform/app/InputScript.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace lc {
namespace {

TEST(InputScriptTest, AppliesActionsWhenTheirTimeComes) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(s.Parse(R"([{"at": 0, "stick": [0, 1]}, {"at": 1, "press": "Run"},
                           {"at": 2, "release": "Run"}, {"at": 2, "click": "Canvas/Go"},
                           {"at": 3, "stick": [5, -5]}])",
                      error))
      << error;
  Input& in = Input::Get();
  // Input is one object for the whole process, so a button or stick left over from another test
  // would show up here without the reset.
  in.Reset();
  // BeginFrame goes before Apply so that the presses, releases and clicks just applied count as
  // this frame's when the checks below read them.
  auto frame = [&](double t) {
    in.BeginFrame();
    s.Apply(t);
  };
  // No frame lands on time 0: an action is applied by the first frame at or after its time, not
  // only on an exact match.
  frame(0.5);
  EXPECT_EQ(in.stick(), glm::vec2(0, 1));
  EXPECT_FALSE(in.GetButton("Run"));
  frame(1.0);
  EXPECT_TRUE(in.GetButtonDown("Run"));
  frame(1.5);
  EXPECT_TRUE(in.GetButton("Run"));
  EXPECT_FALSE(in.GetButtonDown("Run"));
  // The release and the click share time 2, and one Apply delivers both.
  frame(2.0);
  EXPECT_TRUE(in.GetButtonUp("Run"));
  EXPECT_EQ(in.clicks(), std::vector<std::string>{"Canvas/Go"});
  frame(3.0);
  EXPECT_EQ(in.stick(), glm::vec2(1, -1));  // clamped to the stick's range
  EXPECT_TRUE(s.Finished());
}

TEST(InputScriptTest, RejectsMalformedScripts) {
  const char* bad[] = {
      "{}", "[1]", R"([{"stick": [0, 1]}])", R"([{"at": -1, "stick": [0, 1]}])",
      R"([{"at": 1, "stick": [0]}])", R"([{"at": 1, "jump": true}])", "not json",
  };
  for (const char* text : bad) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.Parse(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(InputScriptTest, UnknownButtonsFieldsAndValuesNameTheAction) {
  // Each reason is searched for as a part of the message, so an entry may give only its start or
  // middle. The value 1e39 fits a double but is beyond the largest float, about 3.4e38, hence
  // "finite".
  const std::pair<const char*, const char*> bad[] = {
      {R"([{"at": 0, "stick": [0, 1]}, {"at": 1, "press": "Jump"}])",
       "action 1.press: unknown button \"Jump\""},
      {R"([{"at": 0, "release": "run"}])", "action 0.release: unknown button"},
      {R"([{"at": 0, "pointer": "down", "id": "one", "position": [1, 2]}])",
       "action 0.id: expected a whole number"},
      {R"([{"at": 0, "stick": [0, 1], "speed": 2}])", "action 0: unknown field \"speed\""},
      {R"([{"at": 0, "click": "A", "press": "Run"}])", "action 0: has both"},
      {R"([{"at": 0, "stick": [0, 1e39]}])", "action 0.stick[1]: expected a finite number"},
      {R"([{"at": 1e300, "stick": [0, 1]}])", "action 0.at: must be between 0 and"},
      // Out of time order, a key twice, a finger off the screen: slips, never meanings.
      {R"([{"at": 1, "press": "Run"}, {"at": 0, "stick": [0, 1]}])",
       "action 1.at: 0 s comes before action 0's 1 s (actions go in time order)"},
      {R"([{"at": 0, "stick": [0, 1]}, {"at": 2, "press": "Run"}, {"at": 1.5, "release": "Run"}])",
       "action 2.at: 1.5 s comes before action 1's 2 s"},
      {R"([{"at": 0, "at": 3, "stick": [0, 1]}])", "the key \"at\" is given twice"},
      {R"([{"at": 0, "press": "Run", "press": "Hiss"}])", "the key \"press\" is given twice"},
      {R"([{"at": 0, "pointer": "down", "id": 1, "position": [1e30, 5]}])",
       "action 0.position: [1e+30, 5] is off the screen (0 to 1280 pixels)"},
      {R"([{"at": 0, "pointer": "down", "id": 1, "position": [5, -1e30]}])",
       "action 0.position: [5, -1e+30] is off the screen"},
      {R"([{"at": 0, "pointer": "move", "id": 1, "position": [-1, 5]}])", "off the screen"},
      {R"([{"at": 0, "pointer": "up", "id": 1, "position": [5, 1281]}])", "off the screen"},
  };
  for (auto& [text, reason] : bad) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.Parse(text, error)) << text;
    EXPECT_NE(error.find(reason), std::string::npos) << text << " -> " << error;
  }
  // Releasing Menu without an earlier press is accepted: button names are checked, not pairing.
  InputScript s;
  std::string error;
  EXPECT_TRUE(s.Parse(R"([{"at": 0, "press": "Hiss"}, {"at": 0.5, "release": "Menu"}])", error))
      << error;
  // The same time twice keeps the written order; a portrait screen's far corner is on it.
  EXPECT_TRUE(s.Parse(R"([{"at": 1, "press": "Run"}, {"at": 1, "release": "Run"},
                          {"at": 1, "pointer": "down", "id": 1, "position": [720, 1280]}])",
                      error))
      << error;
}

}  // namespace
}  // namespace lc
