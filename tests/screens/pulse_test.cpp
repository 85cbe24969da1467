// The solved pulse: the green frame around the pattern window climbs once from the program's
// start, then cycles, and a later solved game resumes it where it stood.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/completion.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "support/boards.h"
#include "support/headless.h"
#include "support/slide_moves.h"
#include "support/presentation_counts.h"
#include "bitmap_compare.h"
#include "legibility.h"

namespace {

class Pulse : public headless_game {
protected:
  void load_art() override
  {
    use_plain_assets();
  }
  void SetUp() override
  {
    headless_game::SetUp();
    fill_with_coordinates(buffer, 3);
  }
};

// The first climb from the program's start, then the 80..220 cycle.
std::vector<int> pulse_greens(int steps)
{
  std::vector<int> greens;
  for (int g = 1; g <= 220; g++)
    greens.push_back(g);
  while (static_cast<int>(greens.size()) < steps) {
    for (int g = 219; g >= 80; g--)
      greens.push_back(g);
    for (int g = 81; g <= 220; g++)
      greens.push_back(g);
  }
  greens.resize(steps);
  return greens;
}

bool frame_is_green(int g)
{
  // The corners and a point on each edge of the outline around the pattern window.
  const int points[][2] = {{18, 107}, {129, 107}, {18, 218}, {129, 218}, {70, 107}, {70, 218}, {18, 160}, {129, 160}};
  for (auto &p : points) {
    if (!pixel_is(buffer, p[0], p[1], 0, g, 0))
      return false;
  }
  return true;
}

TEST_F(Pulse, ClimbsFromOneToTwoHundredTwentyThenCyclesAndSurvivesANewGame)
{
  pulse_level = 0;
  pulse_falling = 0;
  BITMAP *before = copy_of(buffer);
  const std::vector<int> greens = pulse_greens(520);
  for (size_t s = 0; s < greens.size(); s++) {
    // A new game now and then: the pulse goes on where it was.
    if (s == 300 || s == 510) {
      level = 1 + static_cast<int>(s) % 3;
      setup_level();
    }
    presentations = 0;
    pulse_solved_frame();
    ASSERT_TRUE(frame_is_green(greens[s]))
        << "step " << s << " shows " << describe_pixel(buffer, 18, 107) << " instead of green " << greens[s];
    ASSERT_EQ(presentations, PULSE_STEP_PRESENTATIONS) << "step " << s;
  }
  // Only the outline was drawn: inside and outside it the buffer is as it was.
  rect(before, 18, 107, 129, 218, makecol(0, greens.back(), 0));
  EXPECT_EQ(first_difference(buffer, before), "");
  destroy_bitmap(before);
}

}  // namespace
