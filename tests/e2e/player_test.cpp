// A player who reads the board off the window, plans a solution and clicks it tile by tile,
// on each of the three levels, and then looks at everything a solved game shows.
#include <gtest/gtest.h>

#include "game_session.h"
#include "screen_model.h"
#include "solver.h"

namespace {

// Points of the last cell that its neighbours' probes read: covered once the last tile is in.
constexpr int LAST_CELL_PROBES[3][2][2] = {
    {{367, 290}, {411, 246}}, {{394, 304}, {425, 273}}, {{410, 312}, {433, 289}}};
constexpr std::uint32_t TRACK_DARK = rgb(TRACK_RGB);

// Where the fill of the progress bar ends for a complete board: the step is divided first.
int full_bar_end(int level)
{
  return progress_fill_right(cells_of(level), cells_of(level) - 1);
}

bool pulse_outline_uniform(const screenshot &shot)
{
  std::uint32_t c = shot.at(18, 107);
  for (auto [x, y] : {std::pair{129, 107}, {18, 218}, {129, 218}, {70, 107}, {18, 160}, {129, 160}, {70, 218}}) {
    if (shot.at(x, y) != c)
      return false;
  }
  return true;
}

class Player : public testing::Test {
protected:
  void SetUp() override
  {
    std::string why;
    ASSERT_TRUE(start_session(s, SOUND_TO_FILE, why)) << why;
    wait_for_new_board();
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(sync_pointer(s)) << "the game does not follow the pointer";
  }
  void TearDown() override
  {
    end_session(s);
  }

  std::string shot_name(const std::string &what)
  {
    return keep_screenshot(last,
                           std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + what);
  }

  void wait_for_new_board()
  {
    auto ready = [&](const screenshot &sh) { return frames_running(sh) && dealt_board(sh, level); };
    ASSERT_TRUE(wait_for_screen(s, ready, 90, last))
        << "no new board of level " << level << "; last screen: " << shot_name("no-board");
    board = read_board(last, level);
    moves = 0;
  }

  // Presses the button over a side-panel entry and lets go once the deal of a new game shows.
  void start_new_game(int x, int y)
  {
    move_pointer(s.dpy, x, y);
    sleep_s(0.2);
    press_button(s.dpy, 1);
    bool left = wait_for_screen(
        s, [](const screenshot &sh) { return !frames_running(sh); }, 30, last);
    release_button(s.dpy, 1);
    ASSERT_TRUE(left) << "the click at " << x << "," << y << " started no new game; " << shot_name("no-new-game");
    wait_for_new_board();
  }

  // One click on a tile, held until the window shows that the game took it.
  void click_tile(int cell)
  {
    std::vector<int> expected = board;
    ASSERT_TRUE(apply_click(expected, side_of(level), cell)) << "the plan clicks a stuck tile";
    move_pointer(s.dpy, cell_centre_x(level, cell), cell_centre_y(level, cell));
    sleep_s(0.1);
    press_button(s.dpy, 1);
    std::vector<int> before = board;
    bool taken = wait_for_screen(
        s, [&](const screenshot &sh) { return read_board(sh, level) != before; }, 30, last);
    release_button(s.dpy, 1);
    ASSERT_TRUE(taken) << "the tile on cell " << cell << " never moved; " << shot_name("stuck");
    // The last slide is followed at once by the insertion of the last tile over the empty cell.
    bool last_move = is_solved(expected);
    auto arrived = [&](const screenshot &sh) {
      std::vector<int> now = read_board(sh, level);
      return last_move ? tiles_home(now) : now == expected;
    };
    bool ok = wait_for_screen(s, arrived, 30, last);
    ASSERT_TRUE(ok) << "after a click on cell " << cell << " the board reads " << board_text(read_board(last, level))
                    << ", expected " << board_text(expected) << "; " << shot_name("wrong-board");
    board = expected;
    moves++;
  }

  void solve()
  {
    std::vector<int> clicks;
    ASSERT_TRUE(plan_solution(board, side_of(level), clicks)) << "no plan for " << board_text(board);
    for (int cell : clicks) {
      click_tile(cell);
      if (HasFatalFailure())
        return;
    }
  }

  // What the player sees once the board is complete.
  void check_solved_game()
  {
    const auto &probes = LAST_CELL_PROBES[level - 1];
    int end = full_bar_end(level);
    auto finished = [&](const screenshot &sh) {
      return frames_running(sh) && sh.at(probes[0][0], probes[0][1]) != WELL_COLOUR &&
             sh.at(probes[1][0], probes[1][1]) != WELL_COLOUR && banner_shown(sh) && sh.at(end, 7) == TRACK_GOLD &&
             (end == 450 || sh.at(end + 1, 7) == TRACK_DARK);
    };
    ASSERT_TRUE(wait_for_screen(s, finished, 60, last))
        << "the solved game never showed the last tile, the banner and the full bar; " << shot_name("unsolved");
    solved_seen_at = file_size(s.dir.audio_file);
    shot_name("solved");
    EXPECT_TRUE(tiles_home(read_board(last, level))) << board_text(read_board(last, level));

    screenshot first = last;
    EXPECT_TRUE(pulse_outline_uniform(first)) << shot_name("pulse");
    auto pulsed = [&](const screenshot &sh) { return sh.at(18, 107) != first.at(18, 107); };
    EXPECT_TRUE(wait_for_screen(s, pulsed, 10, last)) << "the pulse frame keeps one colour";
    for (std::uint32_t c : {first.at(18, 107), last.at(18, 107)}) {
      EXPECT_EQ(0u, c & 0xFF00FF) << std::hex << c << " is not a shade of green";
      EXPECT_LE((c >> 8) & 255, 220u);
    }

    picture counter = render_move_counter(moves);
    auto counted = [&](const screenshot &sh) { return counter_differences(sh, counter) == 0; };
    EXPECT_TRUE(wait_for_screen(s, counted, 5, last))
        << "the move counter does not show " << moves << "; " << shot_name("counter");
    sleep_s(1.0);
    EXPECT_GT(loud_samples_since(s, solved_seen_at), 0) << "no completion sound after the banner";
  }

  // The first slide is heard: the deal's clicks must have died away before it.
  void first_slide_is_heard()
  {
    ASSERT_TRUE(wait_for_quiet(s, 20)) << "the sound never fell silent";
    long before_slide = file_size(s.dir.audio_file);
    std::vector<int> clicks;
    ASSERT_TRUE(plan_solution(board, side_of(level), clicks)) << board_text(board);
    if (clicks.empty())
      return;
    click_tile(clicks.front());
    if (HasFatalFailure())
      return;
    sleep_s(0.5);
    EXPECT_GT(loud_samples_since(s, before_slide), 0) << "the slide was not heard";
  }

  // The instructions stay while the button is held, between the game's top and bottom 60
  // rows; afterwards the game is back as it was, but for the pulse frame's colour.
  void instructions_stay_while_held()
  {
    move_pointer(s.dpy, INSTRUCTIONS_BUTTON.x, INSTRUCTIONS_BUTTON.y);
    sleep_s(0.3);
    screenshot game = grab(s.dpy, s.win);
    press_button(s.dpy, 1);
    bool opened = wait_for_screen(s, instructions_open, 20, last);
    sleep_s(0.5);
    screenshot held = grab(s.dpy, s.win);
    release_button(s.dpy, 1);
    ASSERT_TRUE(opened) << "the instructions panel did not open; " << shot_name("no-panel");
    keep_screenshot(held, "instructions-held");
    EXPECT_TRUE(instructions_open(held)) << "the panel closed while the button was held";
    for (int y : {0, 30, 59, 300, 330, 359}) {
      for (int x = 0; x < WINDOW_W; x += 7)
        ASSERT_EQ(game.at(x, y), held.at(x, y)) << x << "," << y;
    }
    auto game_back = [&](const screenshot &sh) {
      for (int y = 0; y < WINDOW_H; y++) {
        for (int x = 0; x < WINDOW_W; x++) {
          bool on_pulse = (x == 18 || x == 129 || y == 107 || y == 218) && x >= 18 && x <= 129 && y >= 107 && y <= 218;
          if (!on_pulse && sh.at(x, y) != game.at(x, y))
            return false;
        }
      }
      return true;
    };
    EXPECT_TRUE(wait_for_screen(s, game_back, 20, last)) << "the game did not come back; " << shot_name("after-panel");
  }

  // A new game sweeps the solved board down and away, then deals a fresh one.
  void new_game_sweeps_and_deals()
  {
    move_pointer(s.dpy, NEW_GAME_BUTTON.x, NEW_GAME_BUTTON.y);
    sleep_s(0.2);
    press_button(s.dpy, 1);
    auto sweeping = [&](const screenshot &sh) { return banner_shown(sh) && read_board(sh, level)[0] != 1; };
    bool swept = wait_for_screen(s, sweeping, 20, last);
    release_button(s.dpy, 1);
    EXPECT_TRUE(swept) << "no sweep of the old board was seen; " << shot_name("no-sweep");
    wait_for_new_board();
    if (HasFatalFailure())
      return;
    EXPECT_FALSE(banner_shown(last)) << "the banner outlived the new game";
    EXPECT_EQ(0, counter_differences(last, render_move_counter(0))) << "the new game's counter is not 0";
  }

  game_session s;
  int level = 1;
  std::vector<int> board;
  int moves = 0;
  long solved_seen_at = 0;
  screenshot last;
};

TEST_F(Player, SolvesLevelOneThenUsesInstructionsAndNewGame)
{
  if (HasFatalFailure())
    return;
  first_slide_is_heard();
  if (HasFatalFailure())
    return;
  solve();
  if (HasFatalFailure())
    return;
  check_solved_game();
  if (HasFatalFailure())
    return;
  instructions_stay_while_held();
  if (HasFatalFailure())
    return;
  new_game_sweeps_and_deals();
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(escape_until_end(s, 30)) << "Escape did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

TEST_F(Player, SolvesLevelTwoThenQuits)
{
  if (HasFatalFailure())
    return;
  level = 2;
  start_new_game(LEVEL_BUTTONS[1].x, LEVEL_BUTTONS[1].y);
  if (HasFatalFailure())
    return;
  solve();
  if (HasFatalFailure())
    return;
  check_solved_game();
  ASSERT_TRUE(click_until_end(s, QUIT_BUTTON.x, QUIT_BUTTON.y, 30)) << "a click on Koniec did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

TEST_F(Player, SolvesLevelThreeThenIsClosed)
{
  if (HasFatalFailure())
    return;
  level = 3;
  start_new_game(LEVEL_BUTTONS[2].x, LEVEL_BUTTONS[2].y);
  if (HasFatalFailure())
    return;
  solve();
  if (HasFatalFailure())
    return;
  check_solved_game();
  ASSERT_TRUE(close_until_end(s, 30)) << "WM_DELETE_WINDOW did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

}  // namespace
