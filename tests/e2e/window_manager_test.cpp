// What a window manager does to the game's window as a player drives it: minimised with a
// button held and the button let go meanwhile, restored with the pointer where the player left
// it, in the window or out of it, and quick cycles of both around presses. The game follows
// the buttons as they are once the window is back, and never waits for a release that came.
// Every case runs under openbox and under GNOME's mutter.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdio>
#include <string>
#include <tuple>

#include "game_in_state.h"
#include "game_session.h"

namespace {

// The cell left of the empty one on a level-1 board, or right of it in the first column; 0
// when the board shows no empty cell.
int cell_beside_the_gap(const std::vector<int> &board)
{
  for (int i = 0; i < static_cast<int>(board.size()); i++) {
    if (board[i] == 0)
      return i % side_of(1) > 0 ? i : i + 2;
  }
  return 0;
}

// Where a player's pointer rests while the window is away: over a task bar, say.
constexpr window_point AWAY_FROM_THE_WINDOW = {WINDOW_W + 300, WINDOW_H + 200};

// A dealt game under a window manager, its window at (0, 0) without decorations.
class UnderWindowManager : public GameInState {
protected:
  void TearDown() override
  {
    GameInState::TearDown();
    stop_window_manager(wm);
  }

  void start_managed(manager_kind kind)
  {
    start(IDLE);
    if (HasFatalFailure())
      return;
    std::string why;
    wm.kind = kind;
    ASSERT_TRUE(start_window_manager(wm, why)) << why;
    ASSERT_TRUE(wait_for_managed(s.dpy, s.win, 0, 0, 30)) << "the window manager did not show the window at (0, 0)";
  }

  // A dealt game brought into `state` under the manager and minimised with the button held,
  // the button let go while no window of the game's can see it, the pointer left where it was
  // or taken away, and the window restored as a task bar does.
  void hold_minimise_and_restore(manager_kind kind, game_state state, bool pointer_away)
  {
    start_managed(kind);
    if (HasFatalFailure())
      return;
    reach(state);
    if (HasFatalFailure())
      return;
    minimise_window(s.dpy, s.win);
    ASSERT_TRUE(wait_for_shown(wm, s.dpy, s.win, false, 30)) << "the window was not minimised";
    release_held();
    if (pointer_away)
      move_pointer(s.dpy, AWAY_FROM_THE_WINDOW.x, AWAY_FROM_THE_WINDOW.y);
    restore_window(s.dpy, s.win);
    ASSERT_TRUE(wait_for_shown(wm, s.dpy, s.win, true, 30)) << "the window did not come back";
  }

  // A click on the tile beside the gap slides it: the game reads the mouse in its frames.
  void expect_a_click_slides_a_tile(const char *when)
  {
    screenshot shot;
    auto playing = [](const screenshot &sh) { return frames_running(sh) && instructions_closed(sh); };
    ASSERT_TRUE(wait_for_screen(s, playing, 20, shot))
        << when << ": the game still waits for the button; " << keep_screenshot(shot, "still-held");
    int cell = cell_beside_the_gap(read_board(shot, 1));
    ASSERT_NE(0, cell) << when << ": no empty cell on " << board_text(read_board(shot, 1));
    // With a tile held, the window looks the same whether or not the game still waits; a click
    // made while it waits would be one made while it is busy, which it does not keep. The
    // frames follow the pointer again once the wait is over.
    ASSERT_TRUE(sync_pointer(s)) << when << ": the game does not follow the pointer; it still waits for the button";
    click_at(s.dpy, cell_centre_x(1, cell), cell_centre_y(1, cell));
    auto slid = [cell](const screenshot &sh) { return read_board(sh, 1)[cell - 1] == 0; };
    EXPECT_TRUE(wait_for_screen(s, slid, 20, shot))
        << when << ": the click slid nothing; " << keep_screenshot(shot, "click-swallowed");
  }

  window_manager wm;
};

// A button held on the game while the window manager minimises the window (the player's
// minimise key) and let go while it is minimised: the window system gives that release to
// no one. Once the window is back the game takes the button as let go: the instructions
// close, the frames run, and the next click is a click, not the release it waited for.
using held_under = std::tuple<manager_kind, game_state>;
std::string held_under_name(const testing::TestParamInfo<held_under> &info)
{
  return std::string(STATE_NAMES[std::get<1>(info.param)]) + "_" + MANAGER_NAMES[std::get<0>(info.param)];
}
const auto EACH_MANAGER = testing::Values(OPENBOX, MUTTER);
const auto HELD_UNDER_EACH_MANAGER = testing::Combine(EACH_MANAGER, testing::Values(TILE_HELD, INSTRUCTIONS_HELD));

class MinimisedWhileHeld : public UnderWindowManager, public testing::WithParamInterface<held_under> {};

TEST_P(MinimisedWhileHeld, TheReleaseCountsOnceTheWindowIsBack)
{
  hold_minimise_and_restore(std::get<0>(GetParam()), std::get<1>(GetParam()), false);
  if (HasFatalFailure())
    return;
  expect_a_click_slides_a_tile("restored under the pointer");
}

// The same, but the player restores the window from a task bar or with alt-tab and leaves the
// pointer where it is, outside the window. No crossing event reaches the window then, and
// none will until the pointer comes back. The game takes the button as let go as the window
// is shown: Escape, which the frames read, ends it. (An earlier build waited for the pointer
// to come back: the instructions stayed open and Escape did nothing, as if the game hung.)
class RestoredWithThePointerElsewhere : public UnderWindowManager, public testing::WithParamInterface<held_under> {};

TEST_P(RestoredWithThePointerElsewhere, TheReleaseCountsAndEscapeIsRead)
{
  hold_minimise_and_restore(std::get<0>(GetParam()), std::get<1>(GetParam()), true);
  if (HasFatalFailure())
    return;
  // The window manager gives the restored window the keyboard.
  ASSERT_TRUE(escape_until_end(s, 20)) << "Escape was not read: the game still waits for the button let go while "
                                          "the window was minimised"
                                       << game_said(s.run);
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

// Quick minimise and restore cycles, a few milliseconds apart, around presses on "Instrukcja":
// a press may reach the window, the window manager or no one, and its release another. With
// the button up at the end, the game follows it: the instructions close, the window shows the
// game, and a click slides a tile. (An earlier build kept the panel open in about half of the
// runs, waiting for a release that had gone to no window of the game's.)
struct quick_cycle {
  int press_ms, minimise_ms, release_ms, restore_ms;
};
// Milliseconds after the press, the minimise, the release and the restore. The quickest come
// most often: they caught the earlier build most often.
constexpr quick_cycle QUICK_CYCLES[] = {{0, 1, 0, 1}, {2, 3, 2, 3}, {0, 1, 0, 1}, {5, 0, 5, 0},
                                        {0, 1, 0, 1}, {1, 8, 1, 8}, {0, 1, 0, 1}, {0, 0, 0, 0}};
constexpr int CYCLES_PER_ROUND = 3;
constexpr double INSTRUCTIONS_SHOWN_S = 2.0;

class QuickCycles : public UnderWindowManager, public testing::WithParamInterface<manager_kind> {
protected:
  void cycle(const quick_cycle &c)
  {
    press_button(s.dpy, 1);
    sleep_s(c.press_ms / 1000.0);
    minimise_window(s.dpy, s.win);
    sleep_s(c.minimise_ms / 1000.0);
    release_button(s.dpy, 1);
    sleep_s(c.release_ms / 1000.0);
    restore_window(s.dpy, s.win);
    sleep_s(c.restore_ms / 1000.0);
  }
};

TEST_P(QuickCycles, TheGameFollowsTheButtonsAsTheyAre)
{
  start_managed(GetParam());
  if (HasFatalFailure())
    return;
  for (const quick_cycle &c : QUICK_CYCLES) {
    std::string round = "cycles of " + std::to_string(c.press_ms) + "/" + std::to_string(c.minimise_ms) + "/" +
                        std::to_string(c.release_ms) + "/" + std::to_string(c.restore_ms) + " ms";
    move_pointer(s.dpy, INSTRUCTIONS_BUTTON.x, INSTRUCTIONS_BUTTON.y);
    sleep_s(0.2);
    for (int i = 0; i < CYCLES_PER_ROUND; i++)
      cycle(c);
    ASSERT_TRUE(wait_for_shown(wm, s.dpy, s.win, true, 30)) << round << ": the window did not come back";
    // A press and its release can both reach the window between two of its looks: a tap, which
    // opens the instructions, and they close by themselves within a second and a half.
    sleep_s(INSTRUCTIONS_SHOWN_S);
    expect_a_click_slides_a_tile(round.c_str());
    if (HasFailure())
      return;
  }
}

INSTANTIATE_TEST_SUITE_P(Each, MinimisedWhileHeld, HELD_UNDER_EACH_MANAGER, held_under_name);
INSTANTIATE_TEST_SUITE_P(Each, RestoredWithThePointerElsewhere, HELD_UNDER_EACH_MANAGER, held_under_name);
INSTANTIATE_TEST_SUITE_P(Each, QuickCycles, EACH_MANAGER, manager_name);

}  // namespace
