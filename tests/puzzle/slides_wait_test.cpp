// The wait for the button's release after a click on a cell: a left click waits whether or not
// a tile slid, other buttons do not wait at all, one press gives one slide, and a press held
// from a gap slides the tile it reaches.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "support/headless.h"
#include "support/presentation_counts.h"
#include "support/slide_moves.h"

class Slides : public headless_game {};

// Lets the button go from another thread once `after` presentations have been made and
// `delay` has passed, and notes that it did. Leaving the scope first cancels the release.
class late_release {
public:
  late_release(int after, std::chrono::milliseconds delay)
  {
    thread_ = std::thread([this, after, delay] {
      // A slide that presents too few times must fail the test, not hang it.
      auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
      while (presentations < after && !cancelled_ && std::chrono::steady_clock::now() < give_up)
        std::this_thread::yield();
      auto until = std::chrono::steady_clock::now() + delay;
      while (std::chrono::steady_clock::now() < until)
        if (cancelled_)
          return;
      released = true;
      mouse_b = 0;
    });
  }
  ~late_release()
  {
    cancelled_ = true;
    thread_.join();
  }
  std::atomic<bool> released{false};

private:
  std::thread thread_;
  std::atomic<bool> cancelled_{false};
};

constexpr auto SHORT_WHILE = std::chrono::milliseconds(30);
constexpr auto SAFETY = std::chrono::milliseconds(3000);

TEST_F(Slides, LeftClickWaitsForTheReleaseWhetherOrNotATileSlid)
{
  struct {
    const char *name;
    int clicked, presentations;
  } cases[] = {
      {"a tile that slides right", 8, slide_presentations(1, false)},
      {"a tile with no empty neighbour", 1, 0},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    game_with_empty_cell(1, 9);
    hot_item = c.clicked;
    last_mouse_b = 1;
    mouse_b = 1;
    late_release release(c.presentations, SHORT_WHILE);
    slide_tile();
    EXPECT_TRUE(release.released) << "returned while the button was still held";
  }
}

TEST_F(Slides, OtherButtonsReturnAtOnceWithoutWaiting)
{
  game_with_empty_cell(1, 9);
  for (int buttons : {2, 3}) {
    hot_item = 8;
    last_mouse_b = buttons;
    mouse_b = buttons;
    late_release safety(0, SAFETY);  // so that a wrong wait fails instead of hanging
    slide_tile();
    EXPECT_FALSE(safety.released) << "buttons " << buttons << ": waited for the release";
    EXPECT_EQ(mouse_b, buttons);
  }
}

TEST_F(Slides, OnePressGivesOneSlide)
{
  // Held on cell 8 (level 1, cell 9 empty): the tile slides right. Still held, the pointer
  // moves to cell 5, which is then beside the empty cell 8; only a new press may slide it.
  game_with_empty_cell(1, 9);
  set_mouse(cell_x[8] + 50, cell_y[8] + 50, 1);
  constexpr int slide = slide_presentations(1, false);
  on_presentation = [](int n) {
    if (n == slide)
      set_mouse(cell_x[5] + 50, cell_y[5] + 50, 1);
  };
  late_release release(slide, SHORT_WHILE);
  run_frame();
  on_presentation = nullptr;
  EXPECT_EQ(moves, 1);
  run_frame();
  EXPECT_EQ(moves, 1) << "the press that slid cell 8 slid cell 5 too";
  EXPECT_EQ(board[4], 5 % 8 + 1);
}

TEST_F(Slides, APressHeldFromAGapSlidesTheTileItReaches)
{
  game_with_empty_cell(1, 9);
  set_mouse(cell_x[8] - 2, cell_y[8] + 50, 1);  // in the gap left of cell 8
  run_frame();
  EXPECT_EQ(moves, 0);
  set_mouse(cell_x[8] + 50, cell_y[8] + 50, 1);
  late_release release(slide_presentations(1, false), SHORT_WHILE);
  run_frame();
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(board[7], 0);
}
