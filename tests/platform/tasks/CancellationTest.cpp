// Cancellation flags are recycled once neither a source nor a token holds them: a token must
// keep its own flag alive, and a recycled flag must start uncancelled.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/tasks/Cancellation.h"

namespace lc {
namespace {

TEST(CancellationTest, TokensKeepTheirFlagAndRecycledFlagsStartClear) {
  std::optional<CancellationTokenSource> first(std::in_place);
  CancellationToken kept = first->Token();
  first->Cancel();
  first.reset();  // the token still holds the flag
  EXPECT_TRUE(kept.IsCancellationRequested());

  // Many sources made and dropped, some cancelled: none of them may see another's flag.
  std::vector<CancellationToken> tokens;
  for (int i = 0; i < 50; ++i) {
    CancellationTokenSource s;
    EXPECT_FALSE(s.IsCancellationRequested()) << i;
    if (i % 2) s.Cancel();
    if (i % 5 == 0) tokens.push_back(s.Token());
  }
  EXPECT_TRUE(kept.IsCancellationRequested());
  for (size_t i = 0; i < tokens.size(); ++i)
    EXPECT_EQ(tokens[i].IsCancellationRequested(), (i * 5) % 2 == 1) << i;

  // Copies share one flag; assigning a fresh source leaves older tokens as they were.
  CancellationTokenSource life;
  CancellationToken old = life.Token();
  CancellationTokenSource copy = life;
  copy.Cancel();
  EXPECT_TRUE(life.IsCancellationRequested());
  life = CancellationTokenSource();
  EXPECT_FALSE(life.IsCancellationRequested());
  EXPECT_FALSE(life.Token().IsCancellationRequested());
  EXPECT_TRUE(old.IsCancellationRequested());
  EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
  EXPECT_TRUE(old.CanBeCanceled());
}

}  // namespace
}  // namespace lc
