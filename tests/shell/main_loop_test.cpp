// The frame's mouse snapshot, the side-panel commands and the ways out of the loops.
#include <gtest/gtest.h>

#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/completion.h"
#include "shell/main_loop.h"
#include "shell/presentation.h"
#include "shell/startup.h"
#include "support/headless.h"

TEST(ReadMouse, CopiesAllThreeWhenAnyDiffers)
{
  struct { int live_x, live_y, live_b; } cases[] = {
    {10, 20, 0}, {11, 20, 0}, {11, 21, 0}, {11, 21, 1}, {11, 21, 3}, {0, 0, 0},
  };
  last_mouse_x = last_mouse_y = last_mouse_b = 0;
  for (auto &c : cases) {
    set_mouse(c.live_x, c.live_y, c.live_b);
    read_mouse();
    EXPECT_EQ(last_mouse_x, c.live_x);
    EXPECT_EQ(last_mouse_y, c.live_y);
    EXPECT_EQ(last_mouse_b, c.live_b);
  }
}

class Frames : public headless_game {
protected:
  void load_art() override { use_plain_assets(); }
  void SetUp() override
  {
    headless_game::SetUp();
    close_requested = 0;
    key[KEY_ESC] = 0;
    start_game(1, UNSOLVED);
    presentations = 0;
  }
  void TearDown() override
  {
    key[KEY_ESC] = 0;
    close_requested = 0;
    headless_game::TearDown();
  }
  static constexpr int UNSOLVED[9] = {2, 1, 3, 4, 5, 6, 7, 8, 0};
};

struct command_case {
  const char *name;
  int x, y, buttons;
  frame_result expected;
  int level_after;
  bool presented;
};

TEST_F(Frames, CommandsActOnTheLeftButtonAlone)
{
  const command_case cases[] = {
    {"nothing", 10, 10, 1, FRAME_GOES_ON, 1, true},
    {"level 2", 70, 90, 1, FRAME_NEW_GAME, 2, false},
    {"level 3", 100, 90, 1, FRAME_NEW_GAME, 3, false},
    {"level 1 again", 40, 90, 1, FRAME_NEW_GAME, 1, false},
    {"level 2, right button", 70, 90, 2, FRAME_GOES_ON, 1, true},
    {"level 2, both buttons", 70, 90, 3, FRAME_GOES_ON, 1, true},
    {"new game", 70, 260, 1, FRAME_NEW_GAME, 1, false},
    {"new game, right button", 70, 260, 2, FRAME_GOES_ON, 1, true},
    {"quit", 70, 320, 1, FRAME_SHUT_DOWN, 1, false},
    {"quit, right button", 70, 320, 2, FRAME_GOES_ON, 1, true},
    {"quit, middle and left", 70, 320, 5, FRAME_GOES_ON, 1, true},
  };
  for (const command_case &c : cases) {
    level = 1;
    setup_level();
    // A window that may differ, in a tick of its own: a frame that goes on to its end presents.
    window_may_differ();
    uptime_ticks.fetch_add(1);
    presentations = 0;
    set_mouse(c.x, c.y, c.buttons);
    EXPECT_EQ(run_frame(), c.expected) << c.name;
    EXPECT_EQ(level, c.level_after) << c.name;
    EXPECT_EQ(presentations > 0, c.presented) << c.name;
  }
}

TEST_F(Frames, LevelCommandRedrawsThePanelTopWithTheNewMark)
{
  // The panel top comes from the sheet, so a plain sheet leaves one colour there; the mark
  // is a masked copy of the same colour. A stray pixel proves the area was repainted.
  putpixel(buffer, 5, 50, makecol(255, 255, 255));
  set_mouse(100, 90, 1);
  EXPECT_EQ(run_frame(), FRAME_NEW_GAME);
  EXPECT_EQ(level, 3);
  EXPECT_TRUE(pixel_is(buffer, 5, 50, 90, 90, 90));
}

TEST_F(Frames, CloseRequestEndsTheFrameAfterTheOtherCommands)
{
  close_requested = 1;
  set_mouse(10, 10, 0);
  EXPECT_EQ(run_frame(), FRAME_SHUT_DOWN);
  // A new-game command in the same frame wins: the close is seen at the next game's first frame.
  set_mouse(70, 260, 1);
  EXPECT_EQ(run_frame(), FRAME_NEW_GAME);
  set_mouse(70, 320, 1);
  EXPECT_EQ(run_frame(), FRAME_SHUT_DOWN);
}

TEST_F(Frames, InstructionsCommandGoesOnWithTheSameFrame)
{
  ticking_clock clock;
  set_mouse(70, 290, 1);
  release_after_snapshot release(1);
  EXPECT_EQ(run_frame(), FRAME_GOES_ON);
  EXPECT_EQ(presentations, 1) << "the frame still ends with its presentation";
}

TEST_F(Frames, RightButtonStartsNoSlide)
{
  // Cell 1 holds tile 2 with an empty neighbour nowhere; cell 8 holds tile 8 beside the empty cell 9.
  for (int buttons : {2, 3}) {
    set_mouse(cell_x[8] + 50, cell_y[8] + 50, buttons);
    run_frame();
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(board[7], 8);
  }
}

class GameLoop : public Frames {};

TEST_F(GameLoop, EscapeBeforeTheFirstGameBuildsNothing)
{
  key[KEY_ESC] = 1;
  play_games();
  EXPECT_EQ(presentations, 0);
}

TEST_F(GameLoop, EscapeAtTheFrameTestEndsAfterTheFrameUnderWay)
{
  level = 1;
  clear_to_color(buffer, 0);  // no sweep: the deal alone makes 8 x 101 presentations
  const int deal = 8 * 101;
  // Each frame rests once; Escape goes down during the second frame.
  simulated_timer timer;
  on_rest = [](int n) {
    if (n == 2)
      key[KEY_ESC] = 1;
  };
  play_games();
  EXPECT_EQ(timer.rests(), 2) << "frames run";
  EXPECT_EQ(presentations, deal + 1) << "the first frame shows the new board; the second changes nothing";
}

TEST_F(GameLoop, EscapeHeldAsANewGameIsAskedForEndsTheProgram)
{
  clear_to_color(buffer, 0);
  set_mouse(70, 260, 1);  // held on "new game": one game after another
  int games = 0;
  on_presentation = [&games](int n) {
    // The last presentation of a deal: count the games and hold Escape in the second.
    if (n == 808 || n == 808 + 1260 + 808)
      games++;
    if (games == 2)
      key[KEY_ESC] = 1;
  };
  play_games();
  EXPECT_EQ(games, 2);
  EXPECT_EQ(presentations, 808 + 1260 + 808) << "a sweep and a second deal, then no frame";
}

TEST_F(GameLoop, QuitAndCloseEndTheLoopsAfterAFullBuildUp)
{
  for (int way = 0; way < 2; way++) {
    clear_to_color(buffer, 0);
    presentations = 0;
    close_requested = way == 0 ? 1 : 0;
    set_mouse(70, way == 1 ? 320 : 10, way == 1 ? 1 : 0);
    play_games();
    EXPECT_EQ(presentations, 808) << (way == 0 ? "close" : "quit") << ": no frame presented";
  }
}
