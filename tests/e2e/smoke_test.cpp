// The game starts, shows its first screen where the board and panel belong, plays without a
// sound card, and ends cleanly every way a player can end it; without a display it says so.
#include <gtest/gtest.h>

#include "game_session.h"
#include "screen_model.h"

namespace {

class Smoke : public testing::Test {
protected:
  void TearDown() override
  {
    end_session(s);
  }
  // The first game of a run is of level 1; wait until its deal is over and frames run.
  void start_and_wait_for_board(sound_setup sound)
  {
    std::string why;
    ASSERT_TRUE(start_session(s, sound, why)) << why;
    screenshot shot;
    auto ready = [](const screenshot &sh) { return frames_running(sh) && dealt_board(sh, 1); };
    ASSERT_TRUE(wait_for_screen(s, ready, 60, shot))
        << "no level-1 board came; last screen: " << keep_screenshot(shot, "smoke-no-board");
    ASSERT_TRUE(sync_pointer(s)) << "the game does not follow the pointer";
  }
  game_session s;
};

TEST_F(Smoke, FirstScreenShowsBoardPanelAndBarAndPlaysWithoutSoundCard)
{
  start_and_wait_for_board(SOUND_NO_CARD);
  if (HasFatalFailure())
    return;
  window_geometry g = geometry_of(s.dpy, s.win);
  EXPECT_EQ(0, g.x);
  EXPECT_EQ(0, g.y);

  screenshot shot = grab(s.dpy, s.win);
  ASSERT_TRUE(shot.ok());
  std::string where = keep_screenshot(shot, "smoke-first-screen");
  // The strip above the backdrop keeps its ground colour left of the label, right of the
  // bar, and above and below the bar's frame.
  for (int y = 0; y <= 12; y++) {
    for (int x : {0, 10, 22, 455, 470, 479})
      EXPECT_EQ(STRIP_GREEN, shot.at(x, y)) << x << "," << y;
  }
  for (int x = 199; x <= 451; x += 4) {
    for (int y : {0, 3, 11, 12})
      EXPECT_EQ(STRIP_GREEN, shot.at(x, y)) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{199, 5}, {451, 5}, {199, 9}, {451, 9}, {320, 5}, {320, 9}})
    EXPECT_EQ(rgb(0, 0, 0), shot.at(x, y)) << "progress frame at " << x << "," << y << "; " << where;
  EXPECT_EQ(WELL_COLOUR, shot.at(cell_centre_x(1, 9), cell_centre_y(1, 9))) << where;
  std::vector<int> board = read_board(shot, 1);
  EXPECT_GE(board[0], 1) << "cell 1 shows no tile face: " << board_text(board) << "; " << where;
  EXPECT_EQ(0, counter_differences(shot, render_move_counter(0))) << "the move counter does not show 0; " << where;

  // A tile next to the empty cell slides although no sound card is there.
  int cell = 8;
  move_pointer(s.dpy, cell_centre_x(1, cell), cell_centre_y(1, cell));
  sleep_s(0.2);
  press_button(s.dpy, 1);
  auto moved = [&](const screenshot &sh) { return read_board(sh, 1)[cell - 1] == 0; };
  bool slid = wait_for_screen(s, moved, 20, shot);
  release_button(s.dpy, 1);
  EXPECT_TRUE(slid) << "the tile on cell " << cell << " did not slide; " << keep_screenshot(shot, "smoke-slide");

  EXPECT_TRUE(escape_until_end(s, 30)) << "Escape did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

// Presses that must move nothing: the right button, both buttons, a tile with no empty
// neighbour, the empty cell. Hovering the instructions entry afterwards shows that frames
// went on past the press.
TEST_F(Smoke, PressesThatMustNotSlideLeaveTheBoardAlone)
{
  start_and_wait_for_board(SOUND_TO_FILE);
  if (HasFatalFailure())
    return;
  struct no_slide_case {
    const char *what;
    std::vector<int> buttons;  // pressed in this order, released in the reverse order
    int cell;
  };
  // The right button goes down first and up last, so no frame sees the left one alone.
  const no_slide_case cases[] = {
      {"right button", {3}, 8},
      {"both buttons", {3, 1}, 8},
      {"tile without an empty neighbour", {1}, 1},
      {"the empty cell", {1}, 9},
  };
  screenshot shot;
  for (const no_slide_case &c : cases) {
    SCOPED_TRACE(c.what);
    move_pointer(s.dpy, 140, 5);
    ASSERT_TRUE(wait_for_screen(
        s, [](const screenshot &sh) { return !menu_entry_highlighted(sh, 2); }, 30, shot));
    std::vector<int> before = read_board(shot, 1);
    move_pointer(s.dpy, cell_centre_x(1, c.cell), cell_centre_y(1, c.cell));
    sleep_s(0.2);
    for (int b : c.buttons)
      press_button(s.dpy, b);
    sleep_s(0.3);
    for (auto b = c.buttons.rbegin(); b != c.buttons.rend(); ++b)
      release_button(s.dpy, *b);
    move_pointer(s.dpy, INSTRUCTIONS_BUTTON.x, INSTRUCTIONS_BUTTON.y);
    ASSERT_TRUE(wait_for_screen(
        s, [](const screenshot &sh) { return menu_entry_highlighted(sh, 2); }, 30, shot))
        << "no frame after the press; " << keep_screenshot(shot, "smoke-no-frame");
    EXPECT_EQ(board_text(before), board_text(read_board(shot, 1)));
  }
  ASSERT_TRUE(escape_until_end(s, 30)) << "Escape did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

// Each way out ends the game with status 0, from a board waiting for the player.
TEST_F(Smoke, QuitButtonEndsWithStatusZero)
{
  start_and_wait_for_board(SOUND_TO_FILE);
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(click_until_end(s, QUIT_BUTTON.x, QUIT_BUTTON.y, 30)) << "a click on Koniec did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

TEST_F(Smoke, CloseMessageEndsWithStatusZero)
{
  start_and_wait_for_board(SOUND_TO_FILE);
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(close_until_end(s, 30)) << "WM_DELETE_WINDOW did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

// A close request during an animation is seen at the first frame after it.
TEST_F(Smoke, CloseMessageDuringADealEndsWithStatusZero)
{
  start_and_wait_for_board(SOUND_TO_FILE);
  if (HasFatalFailure())
    return;
  move_pointer(s.dpy, LEVEL_BUTTONS[2].x, LEVEL_BUTTONS[2].y);
  sleep_s(0.2);
  press_button(s.dpy, 1);
  screenshot shot;
  bool dealing = wait_for_screen(
      s, [](const screenshot &sh) { return !frames_running(sh); }, 30, shot);
  release_button(s.dpy, 1);
  ASSERT_TRUE(dealing) << "the level button started no new game";
  ASSERT_TRUE(close_until_end(s, 60)) << "WM_DELETE_WINDOW during the deal never ended the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

TEST(SmokeNoDisplay, SaysSoInOneLineAndExitsWithOne)
{
  game_dir dir = make_game_dir(SOUND_NO_CARD);
  game_run run = launch_game(dir, false);
  bool ended = wait_for_end(run, 30);
  std::vector<std::string> said = game_messages(run);
  remove_game_dir(dir);
  ASSERT_TRUE(ended) << "the game ran on without a display";
  EXPECT_EQ(1, run.status);
  ASSERT_EQ(1u, said.size()) << "expected one line on stderr";
  EXPECT_NE(std::string::npos, said[0].find("display")) << said[0];
}

}  // namespace
