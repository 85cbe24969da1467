// The game's waits for a button and for the clock: each sleeps a millisecond between two
// looks and ends at the first look that finds its condition; and the close button's handler,
// which only notes the click.
#include <gtest/gtest.h>

#include "shell/clock.h"
#include "shell/input.h"
#include "support/headless.h"

namespace {

class Waits : public headless_game {
protected:
  void load_art() override
  {
    use_plain_assets();
  }
};

// Each wait looks, and sleeps a millisecond between two looks, until its condition holds.
TEST_F(Waits, EachSleepsBetweenLooksAndEndsAtTheFirstLookThatFindsItsCondition)
{
  struct wait_case {
    const char *what;
    void (*wait)();
    int buttons;       // at the start
    int buttons_then;  // from the given rest on
    int rests;         // the rest at which the condition comes true
  };
  const wait_case cases[] = {
      {"press", wait_for_press, 0, 4, 3},
      {"release", wait_for_release, 3, 0, 5},
      {"press, already down", wait_for_press, 1, 1, 0},
      {"release, already up", wait_for_release, 0, 0, 0},
  };
  for (const wait_case &c : cases) {
    simulated_timer timer;
    mouse_b = c.buttons;
    on_rest = [&](int n) {
      if (n == c.rests)
        mouse_b = c.buttons_then;
    };
    unstick guard(c.buttons_then);
    c.wait();
    EXPECT_EQ(timer.rests(), c.rests) << c.what;
    EXPECT_EQ(timer.elapsed_ms(), c.rests) << c.what << ": each sleep is a millisecond";
  }
  // The clock's wait: the simulated timer ticks once every 5 ms.
  for (int count : {0, 1, 3}) {
    simulated_timer timer;
    ticks = 0;
    unstick guard(0);
    wait_for_ticks(count);
    EXPECT_EQ(timer.rests(), count * MS_PER_TICK) << "ticks " << count;
  }
}

TEST(Handlers, CloseButtonOnlySetsTheFlag)
{
  close_requested = 0;
  for (int i = 0; i < 3; i++)
    on_close_button();
  EXPECT_EQ(close_requested, 1);
  close_requested = 0;
}

}  // namespace
