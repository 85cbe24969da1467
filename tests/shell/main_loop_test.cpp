// The frame's mouse snapshot, the side-panel commands and the ways out of the loops.
#include <gtest/gtest.h>

#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/completion.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "shell/presentation.h"
#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "support/headless.h"
#include "support/presentation_counts.h"

TEST(ReadMouse, CopiesAllThreeWhenAnyDiffers)
{
  struct {
    int live_x, live_y, live_b;
  } cases[] = {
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

class Frames : public game_in_play {
protected:
  void load_art() override
  {
    use_plain_assets();
  }
};

struct command_case {
  const char *name;
  window_point at;
  int buttons;
  frame_result expected;
  int level_after;
  bool presented;
};

TEST_F(Frames, CommandsActOnTheLeftButtonAlone)
{
  const command_case cases[] = {
      {"nothing", NOWHERE, 1, FRAME_GOES_ON, 1, true},
      {"level 2", button_centre(ITEM_LEVEL_2), 1, FRAME_NEW_GAME, 2, false},
      {"level 3", button_centre(ITEM_LEVEL_3), 1, FRAME_NEW_GAME, 3, false},
      {"level 1 again", button_centre(ITEM_LEVEL_1), 1, FRAME_NEW_GAME, 1, false},
      {"level 2, right button", button_centre(ITEM_LEVEL_2), 2, FRAME_GOES_ON, 1, true},
      {"level 2, both buttons", button_centre(ITEM_LEVEL_2), 3, FRAME_GOES_ON, 1, true},
      {"new game", button_centre(ITEM_NEW_GAME), 1, FRAME_NEW_GAME, 1, false},
      {"new game, right button", button_centre(ITEM_NEW_GAME), 2, FRAME_GOES_ON, 1, true},
      {"quit", button_centre(ITEM_QUIT), 1, FRAME_SHUT_DOWN, 1, false},
      {"quit, right button", button_centre(ITEM_QUIT), 2, FRAME_GOES_ON, 1, true},
      {"quit, middle and left", button_centre(ITEM_QUIT), 5, FRAME_GOES_ON, 1, true},
  };
  for (const command_case &c : cases) {
    level = 1;
    setup_level();
    // A window that may differ: a frame that goes on to its end presents.
    release_presentation();
    presentations = 0;
    set_mouse(c.at, c.buttons);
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
  set_mouse(button_centre(ITEM_LEVEL_3), 1);
  EXPECT_EQ(run_frame(), FRAME_NEW_GAME);
  EXPECT_EQ(level, 3);
  EXPECT_TRUE(pixel_is(buffer, 5, 50, 90, 90, 90));
}

TEST_F(Frames, CloseRequestEndsTheFrameAfterTheOtherCommands)
{
  close_requested = 1;
  set_mouse(NOWHERE, 0);
  EXPECT_EQ(run_frame(), FRAME_SHUT_DOWN);
  // A new-game command in the same frame wins: the close is seen at the next game's first frame.
  set_mouse(button_centre(ITEM_NEW_GAME), 1);
  EXPECT_EQ(run_frame(), FRAME_NEW_GAME);
  set_mouse(button_centre(ITEM_QUIT), 1);
  EXPECT_EQ(run_frame(), FRAME_SHUT_DOWN);
}

TEST_F(Frames, InstructionsCommandGoesOnWithTheSameFrame)
{
  ticking_clock clock;
  set_mouse(button_centre(ITEM_INSTRUCTIONS), 1);
  release_after_snapshot release(1);
  EXPECT_EQ(run_frame(), FRAME_GOES_ON);
  EXPECT_EQ(presentations, FRAME_PRESENTATIONS) << "the frame still ends with its presentation";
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
  clear_to_color(buffer, 0);  // no sweep: the deal alone
  const int deal = deal_presentations(1);
  // Each frame rests once; Escape goes down during the second frame.
  simulated_timer timer;
  on_rest = [](int n) {
    if (n == 2)
      key[KEY_ESC] = 1;
  };
  play_games();
  EXPECT_EQ(timer.rests(), 2) << "frames run";
  EXPECT_EQ(presentations, deal + FRAME_PRESENTATIONS)
      << "the first frame shows the new board; the second changes nothing";
}

TEST_F(GameLoop, EscapeHeldAsANewGameIsAskedForEndsTheProgram)
{
  clear_to_color(buffer, 0);
  // Held on "new game": one game after another.
  set_mouse(button_centre(ITEM_NEW_GAME), 1);
  const int first_game = deal_presentations(1);
  const int second_game = first_game + SWEEP_PRESENTATIONS + deal_presentations(1);
  int games = 0;
  on_presentation = [&games](int n) {
    // The last presentation of a deal: count the games and hold Escape in the second.
    if (n == first_game || n == second_game)
      games++;
    if (games == 2)
      key[KEY_ESC] = 1;
  };
  play_games();
  EXPECT_EQ(games, 2);
  EXPECT_EQ(presentations, second_game) << "a sweep and a second deal, then no frame";
}

TEST_F(GameLoop, QuitAndCloseEndTheLoopsAfterAFullBuildUp)
{
  for (int way = 0; way < 2; way++) {
    clear_to_color(buffer, 0);
    presentations = 0;
    close_requested = way == 0 ? 1 : 0;
    window_point at = way == 1 ? button_centre(ITEM_QUIT) : NOWHERE;
    set_mouse(at, way == 1 ? 1 : 0);
    play_games();
    EXPECT_EQ(presentations, deal_presentations(1)) << (way == 0 ? "close" : "quit") << ": no frame presented";
  }
}
