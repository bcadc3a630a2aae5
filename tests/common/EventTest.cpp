// An event's handlers changing the event while it is being raised: the handlers there were when
// the call began all run once, and the changes show from the next call on.
#include <gtest/gtest.h>

#include <string>

#include "common/Event.h"

namespace {

TEST(EventTest, ChangesMadeWhileRaisingApplyFromTheNextCall) {
  Event<int> e;
  std::string log;
  int second = 0;
  e.Add([&](int v) {
    log += "a" + std::to_string(v);
    if (v == 1) e.Add([&](int w) { log += "n" + std::to_string(w); });
    if (v == 1) e.Remove(second);
  });
  second = e.Add([&](int v) { log += "b" + std::to_string(v); });
  e.Invoke(1);
  EXPECT_EQ(log, "a1b1");  // b was removed during the call but was there when it began
  EXPECT_EQ(e.Count(), 2u);
  log.clear();
  e.Invoke(2);
  EXPECT_EQ(log, "a2n2");
}

TEST(EventTest, ClearingOrRaisingAgainFromAHandler) {
  Event<int> e;
  std::string log;
  e.Add([&](int v) {
    log += "x" + std::to_string(v);
    if (v == 1) e.Invoke(2);  // nested: the same handlers, once each
  });
  e.Add([&](int v) {
    log += "y" + std::to_string(v);
    if (v == 2) {
      e.Clear();
      e.Add([&](int w) { log += "z" + std::to_string(w); });
      EXPECT_EQ(e.Count(), 1u);
    }
  });
  e.Invoke(1);
  EXPECT_EQ(log, "x1x2y2y1");
  log.clear();
  e.Invoke(3);
  EXPECT_EQ(log, "z3");
  EXPECT_TRUE(e.HasSubscribers());
  e.Clear();
  EXPECT_FALSE(e.HasSubscribers());
}

}  // namespace
