// The clock's handler: each tick of the timer counts once on the counter that the holds and
// the instructions reset, and once on the one that is never reset.
#include <gtest/gtest.h>

#include "shell/clock.h"

TEST(Clock, EachTickCountsOnceOnBothCounters)
{
  ticks = 0;
  int uptime = uptime_ticks.load();
  for (int i = 0; i < 7; i++)
    on_tick();
  EXPECT_EQ(ticks, 7);
  EXPECT_EQ(uptime_ticks.load() - uptime, 7);
}
