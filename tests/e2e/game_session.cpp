/*
 * Drives one running game from the outside and reads its state back from window pixels, X server
 * replies and the captured sound file. A session is filled in by the start-up, passed through
 * every wait and taken apart at the end; the display, window and process it holds are what the
 * other calls work on. Screen waits grab the window repeatedly and hand each picture to a
 * predicate, so the pixel checks here serve both as wait conditions and as direct assertions. The
 * sound checks work on the growing sink file alone, measuring samples against a silence level
 * worked out from its beginning.
 */
#include "game_session.h"

#include <X11/extensions/XRes.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include "screens/instructions.h"

// On failure the session keeps whatever was already set up, so end_session is still needed to
// remove the directory and close the display.
bool start_session(game_session &s, sound_setup sound, std::string &why, const std::vector<std::string> &environment,
                   const std::vector<std::string> &launcher)
{
  s.dir = make_game_dir(sound);
  s.dir.environment = environment;
  s.dir.launcher = launcher;
  s.dpy = open_display();
  if (!s.dpy) {
    why = "cannot open the X display";
    return false;
  }
  s.run = launch_game(s.dir);
  // Up to 30 s for the window, unless the game ends first: then it has said why.
  double until = now_s() + 30;
  // The window is looked for before the process is checked, so a window found on the last pass
  // still counts.
  while (!(s.win = find_window(s.dpy, WINDOW_W, WINDOW_H, 0)) && game_alive(s.run) && now_s() < until)
    sleep_s(0.05);
  if (!s.win) {
    std::vector<std::string> said = game_messages(s.run);
    why = "no 480x360 window appeared" + (said.empty() ? std::string() : "; the game said: " + said[0]);
    if (!game_alive(s.run))
      why += " (it ended with status " + std::to_string(s.run.status) + ")";
    return false;
  }
  return true;
}

// The game is stopped before its directory goes. Clearing dpy keeps a second call from closing the
// display twice.
void end_session(game_session &s)
{
  stop_game(s.run);
  if (s.dpy)
    XCloseDisplay(s.dpy);
  s.dpy = nullptr;
  remove_game_dir(s.dir);
}

// Searches depth first, the window itself before its children, and returns None when no window in
// the tree has the class.
Window game_window_in(Display *dpy, Window top)
{
  if (class_of(dpy, top).name == WINDOW_CLASS)
    return top;
  Window root = None;
  Window parent = None;
  Window *children = nullptr;
  unsigned count = 0;
  Window found = None;
  if (XQueryTree(dpy, top, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && found == None; i++)
      found = game_window_in(dpy, children[i]);
  }
  // Xlib allocates the child list, and the caller has to free it; it stays null for a window
  // without children.
  if (children)
    XFree(children);
  return found;
}

// Joins two server lists: the first ties process ids to clients, the second gives each client's
// resource mask. If either query fails the result is empty.
std::vector<x_client> game_connections(game_session &s)
{
  std::vector<x_client> found;
  XResClientIdSpec every_pid = {None, XRES_CLIENT_ID_PID_MASK};
  long count = 0;
  XResClientIdValue *ids = nullptr;
  int client_count = 0;
  XResClient *clients = nullptr;
  if (XResQueryClientIds(s.dpy, 1, &every_pid, &count, &ids) == Success &&
      XResQueryClients(s.dpy, &client_count, &clients) != 0) {
    for (long i = 0; i < count; i++) {
      if (XResGetClientPid(&ids[i]) != s.run.pid)
        continue;
      // The server names a client by its resource base in both answers: the first part of an
      // id value says which client it is about.
      const auto &[which, length, value] = ids[i];
      for (int c = 0; c < client_count; c++) {
        if (clients[c].resource_base == which.client)
          found.push_back({clients[c].resource_base, clients[c].resource_mask});
      }
    }
  }
  if (ids)
    XResClientIdsDestroy(count, ids);
  if (clients)
    XFree(clients);
  return found;
}

// Grabs before it looks at the clock, so even a zero timeout tests one picture.
bool wait_for_screen(game_session &s, const screen_test &test, double timeout_s, screenshot &shot)
{
  double until = now_s() + timeout_s;
  for (;;) {
    shot = grab(s.dpy, s.win);
    if (shot.ok() && test(shot))
      return true;
    if (now_s() > until || !game_alive(s.run))
      return false;
    sleep_s(0.03);
  }
}

std::string keep_screenshot(const screenshot &shot, const std::string &name)
{
  std::string path = "e2e-" + name + ".png";
  save_png(shot, path);
  return path;
}

bool frames_running(const screenshot &shot)
{
  return shot.at(TRACK_LEFT, 7) == TRACK_GOLD;
}

bool dealt_board(const screenshot &shot, int level)
{
  std::vector<int> board = read_board(shot, level);
  return is_arrangement(board) && board.back() == 0;
}

bool tiles_home(const std::vector<int> &board)
{
  // The bound leaves out the last cell: with nine cells, indices 0 to 7 must hold 1 to 8. Written
  // as i + 1, it also copes with an empty board, which counts as home.
  for (size_t i = 0; i + 1 < board.size(); i++) {
    if (board[i] != static_cast<int>(i) + 1)
      return false;
  }
  return true;
}

bool banner_shown(const screenshot &shot)
{
  return count_differences(shot, 19, 108, art_picture(), 597, 178, 110, 109, false) == 0;
}

bool instructions_open(const screenshot &shot)
{
  for (int y = INFO_TOP; y < INFO_BOTTOM; y++) {
    if (shot.at(5, y) != rgb(INFO_GROUND_RGB))
      return false;
  }
  return true;
}

bool instructions_closed(const screenshot &shot)
{
  for (int y = INFO_TOP; y < INFO_BOTTOM; y++) {
    // A row counts as panel only when both edges show the ground colour; a match at one edge alone
    // is not enough.
    if (shot.at(5, y) == rgb(INFO_GROUND_RGB) && shot.at(WINDOW_W - 5, y) == rgb(INFO_GROUND_RGB))
      return false;
  }
  return true;
}

bool menu_entry_highlighted(const screenshot &shot, int entry)
{
  // Entries are 31 pixels apart and 30 rows are compared: entry 2 is read from y 280 in the window
  // against y 61 in the picture.
  return count_differences(shot, 19, 218 + 31 * entry, art_picture(), 597, 31 * entry - 1, 110, 30, false) == 0;
}

bool sync_pointer(game_session &s)
{
  screenshot shot;
  // Each try sends the move again, since one that was pulled back would never light the entry. Ten
  // tries of 2 s give about 20 s; once lit, the wait for the light to go decides the result.
  for (int attempt = 0; attempt < 10; attempt++) {
    move_pointer(s.dpy, INSTRUCTIONS_BUTTON.x, INSTRUCTIONS_BUTTON.y);
    if (wait_for_screen(
            s, [](const screenshot &sh) { return menu_entry_highlighted(sh, 2); }, 2, shot)) {
      move_pointer(s.dpy, 140, 5);
      return wait_for_screen(
          s, [](const screenshot &sh) { return !menu_entry_highlighted(sh, 2); }, 30, shot);
    }
  }
  return false;
}

// The key is released after a time-out too, so it does not stay down on the X server for later
// tests.
bool escape_until_end(game_session &s, double timeout_s)
{
  key_down(s.dpy, XK_Escape);
  bool ended = wait_for_end(s.run, timeout_s);
  key_up(s.dpy, XK_Escape);
  return ended;
}

bool click_until_end(game_session &s, int x, int y, double timeout_s)
{
  move_pointer(s.dpy, x, y);
  // Gives the game time to see the pointer at its new place before the button goes down.
  sleep_s(0.2);
  press_button(s.dpy, 1);
  bool ended = wait_for_end(s.run, timeout_s);
  release_button(s.dpy, 1);
  return ended;
}

bool close_until_end(game_session &s, double timeout_s)
{
  send_close_request(s.dpy, s.win);
  return wait_for_end(s.run, timeout_s);
}

// The sink writes the sample format the game's mixer chose (16-bit); silence is its most
// common value.
static std::vector<unsigned> audio_samples(const game_session &s, long from, long max_bytes)
{
  std::ifstream in(s.dir.audio_file, std::ios::binary);
  // Clamps a negative offset to 0 and rounds an odd one down (5 becomes 4), so that byte pairs
  // stay aligned with the samples.
  in.seekg(std::max(0L, from) & ~1L);
  std::vector<char> bytes(static_cast<size_t>(max_bytes));
  in.read(bytes.data(), max_bytes);
  size_t got = static_cast<size_t>(in.gcount());
  std::vector<unsigned> samples;
  // Low byte first: 0x34 then 0x12 gives 0x1234. An odd byte at the end of a short read is
  // dropped.
  for (size_t i = 0; i + 1 < got; i += 2)
    samples.push_back(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  return samples;
}

// Looks at the first 1 MiB at most. On a tie the smallest value wins, as the map is in ascending
// order and only a higher count replaces the best; an empty file gives 0.
static unsigned silence_of(const game_session &s)
{
  std::map<unsigned, long> counts;
  for (unsigned v : audio_samples(s, 0, 1 << 20))
    counts[v]++;
  unsigned best = 0;
  long most = -1;
  for (const auto &c : counts) {
    if (c.second > most) {
      most = c.second;
      best = c.first;
    }
  }
  return best;
}

long loud_samples_since(const game_session &s, long from)
{
  constexpr int LOUD = 512;
  unsigned silence = silence_of(s);
  long loud = 0;
  // The size is taken once, so sound written during the count is left out; an offset at or past
  // the end gives 0.
  long size = file_size(s.dir.audio_file);
  for (unsigned v : audio_samples(s, from, std::max(0L, size - from))) {
    if (std::abs(static_cast<int>(v) - static_cast<int>(silence)) > LOUD)
      loud++;
  }
  return loud;
}

bool wait_for_quiet(game_session &s, double timeout_s)
{
  constexpr long STRETCH = 64 * 1024;  // a few tenths of a second at any usual rate
  double until = now_s() + timeout_s;
  while (now_s() < until) {
    long size = file_size(s.dir.audio_file);
    // The size test comes first, so a file that is empty or still too short never passes for
    // quiet, and the offset stays positive.
    if (size > STRETCH && loud_samples_since(s, size - STRETCH) == 0)
      return true;
    sleep_s(0.1);
  }
  return false;
}
