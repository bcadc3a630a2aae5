// The lookup behind the one-object roles: the oldest live object answers, a later one waits its
// turn, and nobody answers once all are gone.
#include <gtest/gtest.h>

#include <memory>

#include "common/OldestLive.h"

namespace {

struct Role : OldestLive<Role> {
  explicit Role(int id) : id(id) {}
  int id;
};

TEST(OldestLiveTest, TheOldestLiveObjectAnswersUntilItGoes) {
  EXPECT_EQ(Role::Current(), nullptr);
  auto first = std::make_unique<Role>(1);
  auto second = std::make_unique<Role>(2);
  auto third = std::make_unique<Role>(3);
  EXPECT_EQ(Role::Current(), first.get());
  second.reset();  // a later one leaving changes nothing
  EXPECT_EQ(Role::Current(), first.get());
  first.reset();  // the oldest left: the next oldest answers
  EXPECT_EQ(Role::Current(), third.get());
  third.reset();
  EXPECT_EQ(Role::Current(), nullptr);
}

}  // namespace
