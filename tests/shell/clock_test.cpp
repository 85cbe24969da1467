// The clock's handler: each tick of the timer counts once on the counter that the holds and
// the instructions reset.
#include <gtest/gtest.h>

#include "shell/clock.h"

TEST(Clock, EachTickCountsOnce)
{
  ticks = 0;
  for (int i = 0; i < 7; i++)
    on_tick();
  EXPECT_EQ(ticks, 7);
}
