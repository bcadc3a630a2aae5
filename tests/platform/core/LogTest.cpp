#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lc {
namespace {

// Lines are written through storage the log keeps between calls; a sink that logs while it is
// handed a line must neither see its own line overwrite the one it holds nor lose either.
TEST(LogTest, ALineLoggedFromInsideASinkReachesEverySinkWholeAndLeavesTheOuterLineAlone) {
  Log::SetEcho(false);
  std::vector<std::string> outer, seen;
  int first = Log::AddSink([&](const LogLine& line) {
    if (line.text == "outer line, long enough to live on the heap") {
      Log::Error("inner");
      outer.push_back(line.text);  // still the line this sink was given
    }
  });
  LogCapture capture;
  int last = Log::AddSink([&](const LogLine& line) { seen.push_back(line.text); });
  Log::Info("outer line, long enough to live on the heap");
  Log::Info("short");
  Log::RemoveSink(first);
  Log::RemoveSink(last);

  EXPECT_EQ(outer, std::vector<std::string>{"outer line, long enough to live on the heap"});
  EXPECT_EQ(seen, (std::vector<std::string>{"inner", "outer line, long enough to live on the heap",
                                            "short"}));
  ASSERT_EQ(capture.lines().size(), 3u);
  EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
  EXPECT_EQ(capture.lines()[1].level, LogLevel::Info);
}

}  // namespace
}  // namespace lc
