// The game and the floor program at rest, as cpu_at_rest measures them: XTest input, the
// board read off the window, the solver, and /proc for the processor time.
#include "at_rest_states.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_session.h"
#include "screens/art_regions.h"
#include "screens/completion.h"
#include "screens/instructions.h"
#include "screen_model.h"
#include "solver.h"

constexpr int LEVEL = 1;
constexpr int SIDE = 3;
// Where sync_pointer leaves the pointer: the strip above the board, over nothing.
constexpr int NOWHERE_X = 140, NOWHERE_Y = 5;
constexpr double SETTLE_S = 1.0;
constexpr double PANEL_OPENS_S = 1.5;

pid_t server_pid()
{
  const char *pid = std::getenv("XVFB_PID");
  return pid ? static_cast<pid_t>(std::atol(pid)) : 0;
}

// User and system time of a process and all its threads, in seconds.
static double cpu_seconds(pid_t pid)
{
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  // The name in parentheses may hold blanks; the fields are counted after it, from field 3.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; i++) {
    if (i == 14)
      utime = std::atol(field.c_str());
    if (i == 15)
      stime = std::atol(field.c_str());
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

static share measure(pid_t program, double seconds)
{
  pid_t server = server_pid();
  double p0 = cpu_seconds(program), s0 = cpu_seconds(server), t0 = now_s();
  sleep_s(seconds);
  double p1 = cpu_seconds(program), s1 = cpu_seconds(server), t1 = now_s();
  return {100 * (p1 - p0) / (t1 - t0), 100 * (s1 - s0) / (t1 - t0)};
}

static bool start(game_session &s, const std::string &program, std::string &why)
{
  s.dir = make_game_dir(SOUND_NO_CARD);
  s.dpy = open_display();
  if (!s.dpy) {
    why = "cannot open the X display";
    return false;
  }
  s.run = launch_program(s.dir, program);
  s.win = find_window(s.dpy, WINDOW_W, WINDOW_H, 30);
  if (!s.win)
    why = program + " showed no window";
  return s.win != 0;
}

bool measure_floor(const std::string &floor, double seconds, share &out, std::string &why)
{
  game_session s;
  bool ok = start(s, floor, why);
  if (ok) {
    sleep_s(SETTLE_S);
    out = measure(s.run.pid, seconds);
    ok = close_until_end(s, 10);
    if (!ok)
      why = "the floor did not end on a close request";
  }
  end_session(s);
  return ok;
}

// A cell whose tile has no empty neighbour: holding the button on it slides nothing.
static int stuck_cell(const std::vector<int> &board)
{
  for (int cell = 1; cell <= static_cast<int>(board.size()); cell++) {
    std::vector<int> tried = board;
    if (board[cell - 1] != 0 && !apply_click(tried, SIDE, cell))
      return cell;
  }
  return 1;
}

// One click on a tile, held until the window shows the tile under way, then let go; returns
// once the tile has arrived (or the last tile has been inserted).
static bool click_tile(game_session &s, std::vector<int> &board, int cell)
{
  std::vector<int> expected = board;
  apply_click(expected, SIDE, cell);
  move_pointer(s.dpy, cell_centre_x(LEVEL, cell), cell_centre_y(LEVEL, cell));
  sleep_s(0.1);
  press_button(s.dpy, 1);
  screenshot shot;
  std::vector<int> before = board;
  bool taken = wait_for_screen(
      s, [&](const screenshot &sh) { return read_board(sh, LEVEL) != before; }, 30, shot);
  release_button(s.dpy, 1);
  bool last = is_solved(expected);
  auto arrived = [&](const screenshot &sh) {
    std::vector<int> now = read_board(sh, LEVEL);
    return last ? tiles_home(now) : now == expected;
  };
  board = expected;
  return taken && wait_for_screen(s, arrived, 30, shot);
}

static bool solve(game_session &s, std::vector<int> board, std::string &why)
{
  std::vector<int> clicks;
  if (!plan_solution(board, SIDE, clicks)) {
    why = "no plan for " + board_text(board);
    return false;
  }
  for (int cell : clicks) {
    if (!click_tile(s, board, cell)) {
      screenshot shot = grab(s.dpy, s.win);
      why = "a click on cell " + std::to_string(cell) + " did not arrive; the board reads " +
            board_text(read_board(shot, LEVEL)) + ", expected " + board_text(board) + "; " +
            keep_screenshot(shot, "cpu-at-rest-click");
      return false;
    }
  }
  // The insertion and the banner's roll, then frames again.
  screenshot shot;
  auto banner = [](const screenshot &sh) {
    return frames_running(sh) && count_differences(sh, 19, 108, art_picture(), 597, 178, 110, 109, false) == 0;
  };
  if (!wait_for_screen(s, banner, 60, shot)) {
    why = "the solved banner never showed";
    return false;
  }
  return true;
}

static int pulse_green(game_session &s)
{
  screenshot shot = grab(s.dpy, s.win);
  return shot.ok() ? static_cast<int>(shot.at(PULSE_LEFT, PULSE_TOP) >> 8 & 255) : -1;
}

// The pulse climbs and falls between PULSE_LOW and PULSE_HIGH one step per frame; samples a
// few hundredths of a second apart are a few steps apart, and a change of direction between two
// of them means a turn at the end it was heading for.
static double pulse_steps_per_second(game_session &s, double seconds)
{
  int previous = pulse_green(s), direction = 0;
  long steps = 0;
  double start = now_s();
  while (now_s() - start < seconds) {
    sleep_s(0.02);
    int green = pulse_green(s);
    if (green < 0 || green == previous)
      continue;
    int now_going = green > previous ? 1 : -1;
    if (direction == 0 || now_going == direction)
      steps += std::abs(green - previous);
    else if (now_going > 0)
      steps += (previous - PULSE_LOW) + (green - PULSE_LOW);
    else
      steps += (PULSE_HIGH - previous) + (PULSE_HIGH - green);
    direction = now_going;
    previous = green;
  }
  return static_cast<double>(steps) / (now_s() - start);
}

static bool hold_and_measure(game_session &s, int x, int y, double settle, double seconds, share &out)
{
  move_pointer(s.dpy, x, y);
  sleep_s(0.2);
  press_button(s.dpy, 1);
  sleep_s(settle);
  out = measure(s.run.pid, seconds);
  release_button(s.dpy, 1);
  move_pointer(s.dpy, NOWHERE_X, NOWHERE_Y);
  // The panel closes last at the window's centre line; a press made while it closes was seen
  // to be lost, so the next click waits until the game is back.
  screenshot shot;
  auto game_back = [](const screenshot &sh) { return frames_running(sh) && sh.at(5, 179) != rgb(INFO_GROUND_RGB); };
  bool back = wait_for_screen(s, game_back, 30, shot);
  sleep_s(SETTLE_S);
  return back;
}

bool measure_game(const std::string &game, double seconds, share out[STATE_COUNT], double &pulse_rate, std::string &why)
{
  game_session s;
  if (!start(s, game, why)) {
    end_session(s);
    return false;
  }
  screenshot shot;
  auto dealt = [](const screenshot &sh) { return frames_running(sh) && dealt_board(sh, LEVEL); };
  bool ok = wait_for_screen(s, dealt, 90, shot) && sync_pointer(s);
  if (!ok)
    why = "no dealt board that follows the pointer";
  std::vector<int> board = read_board(shot, LEVEL);
  if (ok) {
    move_pointer(s.dpy, NOWHERE_X, NOWHERE_Y);
    sleep_s(SETTLE_S);
    out[IDLE] = measure(s.run.pid, seconds);
    int cell = stuck_cell(board);
    ok = hold_and_measure(s, cell_centre_x(LEVEL, cell), cell_centre_y(LEVEL, cell), SETTLE_S, seconds,
                          out[HELD_CELL]) &&
         hold_and_measure(s, INSTRUCTIONS_BUTTON.x, INSTRUCTIONS_BUTTON.y, PANEL_OPENS_S, seconds,
                          out[HELD_INSTRUCTIONS]);
    if (!ok)
      why = "the frames did not come back after a held button";
  }
  if (ok && solve(s, board, why)) {
    move_pointer(s.dpy, NOWHERE_X, NOWHERE_Y);
    sleep_s(SETTLE_S);
    out[SOLVED] = measure(s.run.pid, seconds);
    pulse_rate = pulse_steps_per_second(s, seconds);
    ok = click_until_end(s, QUIT_BUTTON.x, QUIT_BUTTON.y, 30);
    if (!ok)
      why = "the game did not end on its quit entry";
  } else {
    ok = false;
  }
  end_session(s);
  return ok;
}
