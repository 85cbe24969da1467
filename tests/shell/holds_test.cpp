// The hold loops: how many presentations they make, with and without the clock running.
#include <gtest/gtest.h>

#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "support/headless.h"

class Holds : public headless_game {
protected:
  void load_art() override
  {
    use_plain_assets();
  }
};

struct hold_case {
  void (*hold)();
  const char *name;
  int ticks_per_presentation;
  int expected;
};

TEST_F(Holds, PresentationCounts)
{
  const hold_case cases[] = {
      // The figures that the table of presentation counts builds on: checked here by number.
      {hold_long, "long, no clock", 0, 100},
      {hold_short, "short, no clock", 0, 3},
      {hold_long, "long, a tick per presentation", 1, 50},
      {hold_short, "short, a tick per presentation", 1, 2},
      {hold_long, "long, a slow screen", 150, 1},
      {hold_short, "short, a slow screen", 5, 1},
  };
  for (const hold_case &c : cases) {
    count_presentations(c.ticks_per_presentation);
    ticks = 12345;  // whatever was there before: every hold starts from 0
    c.hold();
    EXPECT_EQ(presentations, c.expected) << c.name;
  }
}

TEST_F(Holds, PresentShowsTheWholeBuffer)
{
  clear_to_color(buffer, makecol(10, 20, 30));
  putpixel(buffer, 479, 359, makecol(200, 1, 2));
  hold_short();
  EXPECT_TRUE(pixel_is(screen, 0, 0, 10, 20, 30));
  EXPECT_TRUE(pixel_is(screen, 479, 359, 200, 1, 2));
}
