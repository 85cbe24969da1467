// One running game seen through its window: start-up, waits on the screen, clicks, the
// captured sound, and the clean-up that a failed test needs too.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game_process.h"
#include "puzzle/hit_regions.h"
#include "screen_model.h"
#include "screens/board_screen.h"
#include "screens/side_panel.h"
#include "x_display.h"

struct game_session {
  game_dir dir;
  game_run run;
  Display *dpy = nullptr;
  Window win = 0;
};

// Starts the game and waits for its window; false (with the reason in why) when it did not come.
// The environment settings (NAME=VALUE) are the game's alone; a launcher starts the game in
// its place (game_dir::launcher).
bool start_session(game_session &s, sound_setup sound, std::string &why,
                   const std::vector<std::string> &environment = {}, const std::vector<std::string> &launcher = {});
// Kills the game if it still runs, and removes its directory.
void end_session(game_session &s);

// The game's own window inside what a window manager wrapped it in (the window that
// find_window found under a manager); the window itself without one.
Window game_window_in(Display *dpy, Window top);

// A connection of the game's process to the X server, as the server knows it (X-Resource):
// every resource the connection makes has an id with base's bits, under mask.
struct x_client {
  XID base, mask;
  bool owns(XID resource) const
  {
    return (resource & ~mask) == base;
  }
};
// Every connection that the game's process holds to the test's X server.
std::vector<x_client> game_connections(game_session &s);

using screen_test = std::function<bool(const screenshot &)>;
// Grabs the window until the test holds or timeout_s passes; shot keeps the last grab.
// The game spins in its animations, so the timeouts are generous and only stop a hung game.
bool wait_for_screen(game_session &s, const screen_test &test, double timeout_s, screenshot &shot);
// Saves a screenshot next to the test's output, for a look after a failure; returns the path.
std::string keep_screenshot(const screenshot &shot, const std::string &name);

constexpr std::uint32_t TRACK_GOLD = rgb(PROGRESS_GOLD_RGB);
constexpr std::uint32_t STRIP_GREEN = rgb(STRIP_RGB);
// The frame loop runs (no deal, no animation under way): it fills the track from x 200 each frame.
bool frames_running(const screenshot &shot);
// A complete board of the level is on show: every tile recognised, the empty cell last.
bool dealt_board(const screenshot &shot, int level);

// The ways out: each holds its input until the game has gone, so a frame always sees it.
bool escape_until_end(game_session &s, double timeout_s);
bool click_until_end(game_session &s, int x, int y, double timeout_s);
bool close_until_end(game_session &s, double timeout_s);

// Side-panel buttons, pressed at the centres of their regions.
constexpr window_point LEVEL_BUTTONS[LEVEL_COUNT] = {button_centre(ITEM_LEVEL_1), button_centre(ITEM_LEVEL_2),
                                                     button_centre(ITEM_LEVEL_3)};
constexpr window_point NEW_GAME_BUTTON = button_centre(ITEM_NEW_GAME);
constexpr window_point INSTRUCTIONS_BUTTON = button_centre(ITEM_INSTRUCTIONS);
constexpr window_point QUIT_BUTTON = button_centre(ITEM_QUIT);

// Tiles 1 .. cells - 1 on their own cells, whatever the last cell shows.
bool tiles_home(const std::vector<int> &board);
// The solved banner has rolled in whole over the pattern.
bool banner_shown(const screenshot &shot);
// The instructions panel is wholly open: its ground colour from y 60 to 299 at its left edge.
bool instructions_open(const screenshot &shot);
// No row of the panel is left on show: the game has closed the window back over it.
bool instructions_closed(const screenshot &shot);

// The menu entry m (1 new game, 2 instructions, 3 quit) in its highlighted look.
bool menu_entry_highlighted(const screenshot &shot, int entry);

// Makes sure the game follows the pointer: a pointer that entered the window while the first
// board was dealt can be pulled back to the window's centre once the game shows it, and the
// game then sees clicks there. Hovers the instructions entry until it lights up, then rests
// the pointer over nothing until the light is gone.
bool sync_pointer(game_session &s);

// Sound written by the ALSA file sink after byte offset `from`: the number of samples that
// stand clearly apart from silence.
long loud_samples_since(const game_session &s, long from);
// Waits until the sink has written a stretch of silence, so that a sound after it is new.
bool wait_for_quiet(game_session &s, double timeout_s);
