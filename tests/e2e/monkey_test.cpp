// Thousands of random pointer moves, presses and releases over the whole window, new games
// and level changes among them: the game never crashes, keeps answering, and its board stays
// a whole set of tiles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>

#include "game_session.h"
#include "screen_model.h"

namespace {

constexpr int EVENTS = 2000;
constexpr double TIME_BUDGET_S = 150;  // the events stop early rather than run on

// The quit entry ends the game as it should; the monkey keeps off it (with a margin).
bool on_quit_entry(int x, int y)
{
  return x >= 20 && x <= 128 && y >= 312 && y <= 340;
}

class Monkey : public testing::Test {
protected:
  void TearDown() override
  {
    end_session(s);
  }

  void release_all()
  {
    for (int b : {1, 3}) {
      if (held[b])
        release_button(s.dpy, b);
      held[b] = false;
    }
  }

  // With every button up the frame loop must come back and react to the pointer: hovering
  // the instructions entry lights it up. A deal or the completion may come first.
  void check_answering(int event)
  {
    release_all();
    move_pointer(s.dpy, INSTRUCTIONS_BUTTON.x, INSTRUCTIONS_BUTTON.y);
    screenshot shot;
    bool lit = wait_for_screen(
        s, [](const screenshot &sh) { return menu_entry_highlighted(sh, 2); }, 60, shot);
    ASSERT_TRUE(game_alive(s.run)) << "the game ended after event " << event << ", status " << s.run.status;
    ASSERT_TRUE(lit) << "the game stopped answering after event " << event << "; "
                     << keep_screenshot(shot, "monkey-stuck");
  }

  void random_event(std::mt19937 &rng)
  {
    std::uniform_int_distribution<int> kind(0, 99), wx(0, WINDOW_W - 1), wy(0, WINDOW_H - 1);
    int k = kind(rng);
    if (k < 45) {
      int x, y;
      do {
        x = wx(rng);
        y = wy(rng);
      } while (on_quit_entry(x, y));
      move_pointer(s.dpy, x, y);
    } else if (k < 80) {
      // Left, right or both; a button already down is let go instead.
      int which = kind(rng) % 3;
      for (int b : {1, 3}) {
        if (which == 2 || (which == 0) == (b == 1)) {
          if (held[b])
            release_button(s.dpy, b);
          else
            press_button(s.dpy, b);
          held[b] = !held[b];
        }
      }
    } else if (k < 97) {
      release_all();
    } else {
      // A side-panel command between the random ones: a level button or the new game.
      release_all();
      int target = kind(rng) % 4;
      if (target < 3)
        move_pointer(s.dpy, LEVEL_BUTTONS[target].x, LEVEL_BUTTONS[target].y);
      else
        move_pointer(s.dpy, NEW_GAME_BUTTON.x, NEW_GAME_BUTTON.y);
      sleep_s(0.15);
      press_button(s.dpy, 1);
      sleep_s(0.1);
      release_button(s.dpy, 1);
    }
    std::uniform_int_distribution<int> pause_ms(1, 40);
    sleep_s(pause_ms(rng) / 1000.0);
  }

  game_session s;
  bool held[4] = {};
};

// The level whose board the window shows, or 0 when no level's board reads whole.
int level_on_show(const screenshot &shot, std::string &boards)
{
  int found = 0;
  for (int level = 1; level <= 3; level++) {
    std::vector<int> board = read_board(shot, level);
    boards += " level " + std::to_string(level) + ": " + board_text(board) + ";";
    if (is_arrangement(board))
      found = found ? -1 : level;
  }
  return found;
}

TEST_F(Monkey, RandomInputNeverBreaksTheGame)
{
  unsigned seed = std::getenv("E2E_SEED") ? std::strtoul(std::getenv("E2E_SEED"), nullptr, 10)
                                          : static_cast<unsigned>(std::time(nullptr));
  SCOPED_TRACE("seed " + std::to_string(seed) + " (E2E_SEED=" + std::to_string(seed) + " repeats it)");
  std::mt19937 rng(seed);
  std::string why;
  ASSERT_TRUE(start_session(s, SOUND_TO_FILE, why)) << why;
  screenshot shot;
  ASSERT_TRUE(wait_for_screen(s, frames_running, 60, shot)) << keep_screenshot(shot, "monkey-start");
  ASSERT_TRUE(sync_pointer(s)) << "the game does not follow the pointer";

  double until = now_s() + TIME_BUDGET_S;
  int event = 0;
  for (; event < EVENTS && now_s() < until; event++) {
    random_event(rng);
    ASSERT_TRUE(game_alive(s.run)) << "the game ended at event " << event << ", status " << s.run.status;
    if (event % 250 == 249) {
      check_answering(event);
      if (HasFatalFailure())
        return;
    }
  }
  check_answering(event);
  if (HasFatalFailure())
    return;
  std::printf("monkey: %d events\n", event);

  move_pointer(s.dpy, 140, 5);
  // The last events may have held "Instrukcja": the panel then closes first, over the board.
  auto settled = [](const screenshot &sh) { return frames_running(sh) && instructions_closed(sh); };
  ASSERT_TRUE(wait_for_screen(s, settled, 60, shot));
  std::string boards;
  std::string where = keep_screenshot(shot, "monkey-end");
  EXPECT_GT(level_on_show(shot, boards), 0) << "the board is no whole set of tiles:" << boards << " " << where;
  EXPECT_EQ(0, x_error_count());
  ASSERT_TRUE(escape_until_end(s, 30)) << "Escape did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

}  // namespace
