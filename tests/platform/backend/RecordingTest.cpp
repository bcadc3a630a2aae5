// Reading a recording back: the golden recording loads whole; a damaged one is refused with one
// line naming the file and the field, before anything is sized by what it says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/backend/Recording.h"
#include "platform/core/Files.h"

namespace lc {
namespace {

namespace fs = std::filesystem;

// Tests feed Recording::Load either the golden file itself or a JSON variant written to a
// temporary folder, then check the values read or the refusal text. Before each test the golden
// recording is parsed afresh, so edits made by one test do not reach the next. Refusal tests pass
// through a shared helper that checks the form of the error line and hands it back, leaving the
// test to look for the expected words. An empty result from that helper means the recording was
// accepted, which a refusal test counts as a failure.
class RecordingLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text, error;
    // The path is relative, so the test must run from the folder that holds tests/. A failed read
    // stops here, before the parse could throw on empty text.
    ASSERT_TRUE(Files::ReadAllText("tests/fixtures/replays/golden.json", text, error)) << error;
    golden_ = json::parse(text);
    // The process id keeps test processes running at the same time from overwriting each other's
    // files.
    dir_ = fs::temp_directory_path() / ("lanecat-recording-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  /// Loads `text` as the file "run.json"; the error, or "" when it loaded.
  std::string Load(const std::string& text) {
    const std::string path = (dir_ / "run.json").string();
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT returns void and this helper returns a string.
    EXPECT_TRUE(Files::WriteAllText(path, text, error)) << error;
    Recording r;
    if (r.Load(path, error)) return "";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: the path must open the line, not merely appear in it.
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << "the line names the file: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    return error;
  }

  // Tests may edit this in place when they load once; loops copy it for each case so that damages
  // do not add up.
  json golden_;
  fs::path dir_;
};

TEST_F(RecordingLoad, TheGoldenRecordingLoadsWithEveryFrameTimed) {
  Recording r;
  std::string error;
  ASSERT_TRUE(r.Load("tests/fixtures/replays/golden.json", error)) << error;
  EXPECT_EQ(r.frames, 2400);
  EXPECT_EQ(r.start.scene, "Play");
  EXPECT_FLOAT_EQ(r.FrameTime(0), 1.0f / 60);
  // Frames count from 0, so 2399 is the last of the 2400.
  EXPECT_FLOAT_EQ(r.FrameTime(2399), 1.0f / 60);
}

TEST_F(RecordingLoad, FrameTimesRunLengthsAreReadFrameByFrame) {
  golden_["frames"] = 5;
  // Each pair is seconds and a run of frames. The runs add up to the frame count, 2 + 1 + 2 = 5,
  // and a time of 0 is accepted.
  golden_["frameTimes"] = json::parse("[[0.01, 2], [0.05, 1], [0, 2]]");
  // Hashes and events carry frame numbers too, so they are emptied rather than left to point past
  // the shortened recording.
  golden_["hashes"] = json::array();
  golden_["events"] = json::array();
  const std::string path = (dir_ / "short.json").string();
  std::string error;
  ASSERT_TRUE(Files::WriteAllText(path, golden_.dump(), error));
  Recording r;
  ASSERT_TRUE(r.Load(path, error)) << error;
  // The runs unrolled: two frames of 0.01, one of 0.05, two of 0. The sixth value asks for frame
  // 5, past the end, where the time falls back to 1/60.
  const float expected[] = {0.01f, 0.01f, 0.05f, 0, 0, 1.0f / 60};
  for (int f = 0; f < 6; ++f) EXPECT_FLOAT_EQ(r.FrameTime(f), expected[f]) << "frame " << f;
}

// Each damage the probes found, as a JSON pointer into the golden recording and the value put
// there; the line must name the field.
TEST_F(RecordingLoad, ADamagedFieldIsRefusedByName) {
  // Run lengths are checked as a running total: 1200 then 1300 makes 2500, over the 2400 frames,
  // so the second run is the one named.
  const struct {
    const char* pointer;
    const char* value;
    const char* named;
  } cases[] = {
      {"/lanecat", "5", "not a lanecat recording"},
      {"/version", "\"1\"", "version: expected a whole number"},
      {"/version", "2", "another version"},
      {"/seed", "-1", "seed:"},
      {"/frames", "1e20", "frames:"},
      {"/frames", "-5", "frames:"},
      {"/frameTimes", "[[0.016, -1]]", "frameTimes[0][1]"},
      {"/frameTimes", "[[0.016, 1e15]]", "frameTimes[0][1]"},
      {"/frameTimes", "[[0.016, 100000000]]", "frameTimes[0][1]"},
      {"/frameTimes", "[[0.016, 18446744073709551615]]", "frameTimes[0][1]"},
      {"/frameTimes", "[[0.016, 1200], [0.016, 1300]]", "frameTimes[1][1]"},
      {"/frameTimes", "[[-0.5, 2400]]", "frameTimes[0][0]"},
      {"/frameTimes", "[[1e20, 2400]]", "frameTimes[0][0]"},
      {"/frameTimes", "[[0.016]]", "frameTimes[0]"},
      {"/frameTimes", "{}", "frameTimes: expected a list"},
      {"/clock", "[1e20, 6, 1, 12, 0, 0]", "clock[0]"},
      {"/clock", "[2026, 13, 1, 12, 0, 0]", "clock[1] (month)"},
      {"/clock", "[2026, 2, 30, 12, 0, 0]", "clock[2] (day)"},
      {"/clock", "[2026, 6, 1, 24, 0, 0]", "clock[3] (hour)"},
      {"/clock", "[2026, 6, 1]", "clock:"},
      {"/save", "12", "save: expected a string"},
      {"/scene", "\"../Templates/Cat000\"", "scene:"},
      {"/scene", "7", "scene:"},
      {"/content", "\"../x\"", "content:"},
      {"/invulnerable", "1", "invulnerable:"},
      {"/hashes/1/0", "1e20", "hashes[1][0]"},
      {"/hashes/1/0", "60", "hashes[1][0]"},
      {"/hashes/1/0", "9999", "hashes[1][0]"},
      {"/hashes/1/1", "\"zz\"", "hashes[1][1]"},
      {"/final", "null", "final:"},
      {"/events/0", "[1, \"pointer\", 1e20, 0, 5, 5]", "events[0][2] (pointer id)"},
      {"/events/0", "[1, \"pointer\", 1, 7, 5, 5]", "events[0][3] (phase)"},
      {"/events/0", "[1, \"pointer\", 1, 0, 1e30, 5]", "events[0][4]"},
      {"/events/0", "[1, \"stick\", 1e20, 0]", "events[0][2]"},
      {"/events/1", "[1, \"screen\", 1e20, 720, 3]", "events[1][2] (width)"},
      {"/events/1", "[1, \"screen\", 0, 0, 3]", "events[1][2] (width)"},
      {"/events/1", "[1, \"screen\", 1280, -720, 3]", "events[1][3] (height)"},
      {"/events/1", "[1, \"screen\", -1280, 720, 3]", "events[1][2] (width)"},
      {"/events/1", "[1, \"screen\", 1280, 720, 99]", "events[1][4] (orientation)"},
      {"/events/1", "[1e20, \"screen\", 1280, 720, 3]", "events[1][0]"},
      {"/events/2", "[99999, \"click\", \"x\"]", "past the last frame"},
  };
  for (const auto& c : cases) {
    json damaged = golden_;
    // The value is parsed as JSON, so "5" puts in a number while "\"1\"" puts in a string, which
    // is how wrong types are tested.
    damaged[json::json_pointer(c.pointer)] = json::parse(c.value);
    const std::string error = Load(damaged.dump());
    EXPECT_NE(error.find(c.named), std::string::npos)
        << c.pointer << " = " << c.value << ": " << (error.empty() ? "accepted" : error);
  }
}

TEST_F(RecordingLoad, AFieldMissingOrTheTextBrokenIsRefused) {
  for (const char* key : {"seed", "content", "save", "clock", "scene", "invulnerable", "keyboard",
                          "developerKeys", "frames", "frameTimes", "hashes", "final", "events"}) {
    // A fresh copy each time, so exactly one key is absent and the error can only be about that
    // one.
    json damaged = golden_;
    damaged.erase(key);
    EXPECT_NE(Load(damaged.dump()).find(std::string(key) + ": missing"), std::string::npos) << key;
  }
  const std::string text = golden_.dump();
  // Half the text and the empty text are not valid JSON. The nested brackets and the short list do
  // parse, but are not objects, and must get the same refusal.
  for (const std::string& broken :
       {text.substr(0, text.size() / 2), std::string(100, '[') + std::string(100, ']'),
        std::string("[1, 2]"), std::string("")})
    EXPECT_NE(Load(broken).find("not a lanecat recording"), std::string::npos)
        << broken.substr(0, 40);
}

}  // namespace
}  // namespace lc
