#include "platform/app/InputScript.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace lc {
namespace {

TEST(InputScriptTest, AppliesActionsWhenTheirTimeComes) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(s.Parse(R"([{"at": 1, "press": "Run"}, {"at": 0, "stick": [0, 1]},
                           {"at": 2, "release": "Run"}, {"at": 2, "click": "Canvas/Go"},
                           {"at": 3, "stick": [5, -5]}])",
                      error))
      << error;
  Input& in = Input::Get();
  in.Reset();
  auto frame = [&](double t) {
    in.BeginFrame();
    s.Apply(t);
  };
  frame(0.5);
  EXPECT_EQ(in.stick(), glm::vec2(0, 1));
  EXPECT_FALSE(in.GetButton("Run"));
  frame(1.0);
  EXPECT_TRUE(in.GetButtonDown("Run"));
  frame(1.5);
  EXPECT_TRUE(in.GetButton("Run"));
  EXPECT_FALSE(in.GetButtonDown("Run"));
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

}  // namespace
}  // namespace lc
