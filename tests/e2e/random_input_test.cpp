// Random input under a real window manager (openbox, and GNOME's mutter), in short
// sequences, each followed by a deliberate click: no input is lost for good. Once the player
// has let go, the window is back and the game has had a quiet moment, the frame loop shows a
// whole board with the instructions closed, and a click on a tile beside the gap slides it;
// on a solved board, a click on "Nowa gra" deals a new one.
//
// The case runs a fixed number of sequences within a time budget. E2E_RANDOM_SECONDS runs
// sequences for that long instead (tests/e2e/random_input.sh); E2E_SEED repeats a run's
// sequences, though not their timing against the game's, which is the machine's.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "random_moves.h"
#include "solver.h"

namespace {

constexpr int SHORT_SEQUENCES = 14;
constexpr double SHORT_BUDGET_S = 40;
constexpr int MOST_MISSES = 5;     // a run stops once it has reported this many
constexpr int MOST_MOVES = 3;      // in a sequence, from one
constexpr int SOLVED_PERCENT = 6;  // of the sequences that start on a solved board, its pulse running
constexpr double QUIET_S = 0.3;
// How long the game must stay at rest for a look to count: a frame presented just before the
// instructions open or a slide begins is not rest.
constexpr double STEADY_S = 0.2;
// The waits only stop a hung game: a deal or the completion may still be under way.
constexpr double BACK_TIMEOUT_S = 10;
constexpr double SLIDE_TIMEOUT_S = 5;

unsigned seed_setting()
{
  const char *seed = std::getenv("E2E_SEED");
  return seed && seed[0] ? std::strtoul(seed, nullptr, 10) : static_cast<unsigned>(std::time(nullptr));
}

// The seconds of a long run; 0 for the short form.
double seconds_setting()
{
  const char *seconds = std::getenv("E2E_RANDOM_SECONDS");
  return seconds && seconds[0] ? std::atof(seconds) : 0;
}

bool solved_board(const screenshot &shot)
{
  return tiles_home(read_board(shot, 1)) && banner_shown(shot);
}

// The frame loop on a whole board with the instructions closed: no deal, slide, completion or
// instructions under way.
bool at_rest(const screenshot &shot)
{
  return frames_running(shot) && instructions_closed(shot) &&
         (is_arrangement(read_board(shot, 1)) || solved_board(shot));
}

// What the window shows, in a few words.
std::string described(const screenshot &shot)
{
  if (!shot.ok())
    return "the window could not be read";
  std::string what = "the window shows";
  if (instructions_open(shot))
    what += " the instructions open,";
  else if (!instructions_closed(shot))
    what += " the instructions partly open,";
  if (!frames_running(shot))
    what += " no frame loop,";
  return what + " the board " + board_text(read_board(shot, 1));
}

// The cells whose tiles slide into the gap of a level-1 board.
std::vector<int> cells_beside_the_gap(const std::vector<int> &board)
{
  std::vector<int> cells;
  for (int cell = 1; cell <= cells_of(1); cell++) {
    std::vector<int> moved = board;
    if (apply_click(moved, side_of(1), cell))
      cells.push_back(cell);
  }
  return cells;
}

class RandomInput : public RandomMoves, public testing::WithParamInterface<manager_kind> {
protected:
  void miss(int sequence, const std::string &what, const screenshot &shot)
  {
    misses++;
    ADD_FAILURE() << "seed " << seed << ", sequence " << sequence << ": " << what << "; " << described(shot) << "; "
                  << keep_screenshot(shot, "random-" + std::to_string(sequence)) << "\n  the sequence: " << account;
  }

  // The game at rest, and still at rest STEADY_S later on the same board.
  bool wait_for_rest(screenshot &shot)
  {
    double until = now_s() + BACK_TIMEOUT_S;
    while (wait_for_screen(s, at_rest, until - now_s(), shot)) {
      std::vector<int> board = read_board(shot, 1);
      sleep_s(STEADY_S);
      shot = grab(s.dpy, s.win);
      if (shot.ok() && at_rest(shot) && read_board(shot, 1) == board)
        return true;
    }
    return false;
  }

  // Everything let go and the window back as a player leaves them: restored from a task bar,
  // with the pointer left where it was, or the pointer at rest inside the window.
  void let_everything_go()
  {
    if (held)
      release_button(s.dpy, 1);
    held = false;
    if (minimised)
      restore_window(s.dpy, s.win);
    else if (!outside)
      move_pointer(s.dpy, NEUTRAL_POINT.x, NEUTRAL_POINT.y);
    minimised = false;
  }

  // After a miss: the pointer out of the window and back, whose crossing tells the game of a
  // button let go out of its sight; then the game must be back on its board.
  void recover(int sequence)
  {
    screenshot shot;
    move_pointer(s.dpy, WINDOW_W + 100, WINDOW_H / 2);
    sleep_s(0.05);
    move_pointer(s.dpy, NEUTRAL_POINT.x, NEUTRAL_POINT.y);
    outside = false;
    ASSERT_TRUE(wait_for_rest(shot)) << "seed " << seed << ", sequence " << sequence << ": the game is hung; "
                                     << described(shot) << "; " << keep_screenshot(shot, "random-hung");
  }

  // A deliberate click on the cell, held until the window shows the tile moving; false when it
  // slid nothing.
  bool press_until_moved(int cell, const std::vector<int> &before, screenshot &shot)
  {
    move_pointer(s.dpy, cell_centre_x(1, cell), cell_centre_y(1, cell));
    sleep_s(0.05);
    press_button(s.dpy, 1);
    auto moved = [&before](const screenshot &sh) { return read_board(sh, 1) != before; };
    bool slid = wait_for_screen(s, moved, SLIDE_TIMEOUT_S, shot);
    release_button(s.dpy, 1);
    return slid;
  }

  // The board solved with deliberate clicks, so that the next sequence meets the solved board
  // and its pulse.
  void solve(int sequence)
  {
    screenshot shot;
    std::vector<int> board = read_board(grab(s.dpy, s.win), 1);
    std::vector<int> clicks;
    if (!plan_solution(board, side_of(1), clicks))
      return;
    for (int cell : clicks) {
      std::vector<int> before = board;
      apply_click(board, side_of(1), cell);
      auto slid = [&board](const screenshot &sh) { return read_board(sh, 1) == board || solved_board(sh); };
      if (!press_until_moved(cell, before, shot) || !wait_for_screen(s, slid, SLIDE_TIMEOUT_S, shot)) {
        miss(sequence,
             "a click on cell " + std::to_string(cell) + " of the solution of " + board_text(before) +
                 " did not slide its tile",
             shot);
        return;
      }
    }
    if (!wait_for_screen(s, solved_board, BACK_TIMEOUT_S, shot))
      miss(sequence, "the solved board showed no banner", shot);
  }

  // After a sequence: the game takes a deliberate click as if nothing had come before it.
  void check(int sequence)
  {
    let_everything_go();
    screenshot shot;
    if (!wait_for_shown(wm, s.dpy, s.win, true, BACK_TIMEOUT_S)) {
      miss(sequence, "the window manager did not show the window again", shot);
      restore_window(s.dpy, s.win);
      ASSERT_TRUE(wait_for_shown(wm, s.dpy, s.win, true, BACK_TIMEOUT_S)) << "the window stays minimised";
    }
    sleep_s(QUIET_S);
    if (!wait_for_rest(shot)) {
      miss(sequence,
           std::string("the game did not come back to its board with the pointer ") +
               (outside ? "outside the window" : "at rest in it"),
           shot);
      recover(sequence);
      return;
    }
    if (solved_board(shot)) {
      click_at(s.dpy, NEW_GAME_BUTTON.x, NEW_GAME_BUTTON.y);
      outside = false;
      auto dealt = [](const screenshot &sh) { return frames_running(sh) && dealt_board(sh, 1) && !banner_shown(sh); };
      if (!wait_for_screen(s, dealt, BACK_TIMEOUT_S, shot))
        miss(sequence, "a click on \"Nowa gra\" under the solved board dealt no new board", shot);
      return;
    }
    std::vector<int> board = read_board(shot, 1);
    std::vector<int> cells = cells_beside_the_gap(board);
    int cell = cells[sequence % cells.size()];
    std::vector<int> expected = board;
    apply_click(expected, side_of(1), cell);
    click_at(s.dpy, cell_centre_x(1, cell), cell_centre_y(1, cell));
    outside = false;
    auto slid = [&expected](const screenshot &sh) { return read_board(sh, 1) == expected; };
    if (!wait_for_screen(s, slid, SLIDE_TIMEOUT_S, shot))
      miss(sequence,
           "a click on cell " + std::to_string(cell) + " beside the gap of " + board_text(board) +
               " did not slide its tile, and " + pointer_followed(),
           shot);
  }

  // After a click that slid nothing: whether the frame loop runs, or the game waits somewhere.
  // Hovered, "Nowa gra" lights up.
  std::string pointer_followed()
  {
    screenshot shot;
    move_pointer(s.dpy, NEW_GAME_BUTTON.x, NEW_GAME_BUTTON.y);
    auto lit = [](const screenshot &sh) { return menu_entry_highlighted(sh, 1); };
    bool followed = wait_for_screen(s, lit, 2, shot);
    move_pointer(s.dpy, NEUTRAL_POINT.x, NEUTRAL_POINT.y);
    return followed ? "the frames follow the pointer" : "the frames do not follow the pointer";
  }

  unsigned seed = 0;
  int misses = 0;
};

TEST_P(RandomInput, NoInputIsLostForGood)
{
  seed = seed_setting();
  rng.seed(seed);
  double long_s = seconds_setting();
  std::printf("random input under %s: seed %u (E2E_SEED=%u repeats the sequences)\n", MANAGER_NAMES[GetParam()], seed,
              seed);
  std::string why;
  ASSERT_TRUE(start_session(s, SOUND_TO_FILE, why)) << why;
  wm.kind = GetParam();
  ASSERT_TRUE(start_window_manager(wm, why)) << why;
  ASSERT_TRUE(wait_for_managed(s.dpy, s.win, 0, 0, 30)) << "the window manager did not show the window at (0, 0)";
  double started = now_s();
  double until = started + (long_s > 0 ? long_s : SHORT_BUDGET_S);
  int most = long_s > 0 ? INT_MAX : SHORT_SEQUENCES;
  int sequence = 0;
  // The first sequence as soon as the window manager has taken the window in, while the game
  // may still be dealing its first board.
  while (sequence < most && now_s() < until && misses < MOST_MISSES) {
    sequence++;
    account.clear();
    for (int n = between(1, MOST_MOVES); n > 0; n--)
      random_move();
    check(sequence);
    if (HasFatalFailure())
      return;
    if (chance(SOLVED_PERCENT))
      solve(sequence);
    if (sequence % 50 == 0) {
      std::printf("random input: %d sequences in %.0f s, %d missed\n", sequence, now_s() - started, misses);
      std::fflush(stdout);
    }
    ASSERT_TRUE(game_alive(s.run)) << "the game ended after sequence " << sequence << ", status " << s.run.status
                                   << game_said(s.run) << "\n  the sequence: " << account;
  }
  std::printf("random input: %d sequences in %.0f s, %d missed, seed %u\n", sequence, now_s() - started, misses, seed);
  EXPECT_TRUE(close_until_end(s, 30)) << "the close button did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

INSTANTIATE_TEST_SUITE_P(Each, RandomInput, testing::Values(OPENBOX, MUTTER), manager_name);

}  // namespace
