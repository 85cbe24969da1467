// An X server of a test's own (Xvfb), for the cases that kill the server under the game or
// ask for a colour depth the shared one does not have; and what may stand between the game
// and a server: a proxy, a window manager.
#pragma once
#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>

struct x_server {
  pid_t pid = -1;
  std::string display;  // ":N", chosen by the server itself
};

// Starts Xvfb with one 1024x768 screen of the given depth; false (with Xvfb's reason in why)
// when it does not come up.
bool start_x_server(x_server &x, int depth, std::string &why);
// Kills the server at once, as a crash or a lost connection would end it, and reaps it.
void kill_x_server(x_server &x);
// Shuts the server down in the normal way (SIGTERM, as at the end of a session): it closes
// its clients' connections and frees their windows before it exits. Reaps it.
void shut_down_x_server(x_server &x);

// A display number that no X server and no other test has, -1 when none is free: the lock
// file made here keeps it, as an X server's own would. Its socket's path.
int reserve_display(std::string &lock);
std::string socket_of(int display);

// A proxy between the game and the X server, on a display number of its own. Stopped with
// SIGSTOP it stalls the game's display as an ssh link or a proxy that stops answering does:
// the game's requests and the server's replies wait in the proxy.
struct x_proxy {
  pid_t pid = -1;
  std::string display;  // ":N", the proxy's
  std::string lock;     // the lock file that keeps N for it
};
// xtrace, which passes every byte on as it comes.
bool start_x_proxy(x_proxy &p, const std::string &server, std::string &why);
// A link that hands the server's data to the game in batches, every batch_s seconds, as a
// remote or slow link does: what the server sent after a reply reaches the game in the same
// read as the reply. The game's data goes straight through. (batching_proxy.cpp)
bool start_batching_proxy(x_proxy &p, const std::string &server, double batch_s, std::string &why);
void stall_x_proxy(const x_proxy &p);
// Ends the proxy, stalled or not, and gives its display number back.
void stop_x_proxy(x_proxy &p);

// A window manager on $DISPLAY, started once the game's window is shown, that shows the
// window as the tests expect it, at (0, 0) with no frame, and minimises and restores it as a
// desktop's would: openbox, or GNOME's mutter in X11 mode (as GNOME's X11 session runs it,
// with a session bus of its own), which also composites: the screen shows its picture of
// the window, and the root window's pixels over the window are that picture.
enum manager_kind { OPENBOX, MUTTER };
inline const char *const MANAGER_NAMES[] = {"openbox", "mutter"};
// A case's name by the manager it runs under (for INSTANTIATE_TEST_SUITE_P).
inline const auto manager_name = [](const auto &info) { return std::string(MANAGER_NAMES[info.param]); };
struct window_manager {
  manager_kind kind = OPENBOX;
  pid_t pid = -1;
  pid_t bus = -1;   // mutter's session bus
  std::string dir;  // openbox's configuration; mutter's HOME and XDG_RUNTIME_DIR
};
// Starts the manager of wm.kind and waits until it has taken over the display (and
// composites, for mutter); false, with the reason in why, when it does not.
bool start_window_manager(window_manager &wm, std::string &why);
// Only starts it, as a session does, without waiting for it to take over the display.
void launch_window_manager(window_manager &wm);
void stop_window_manager(window_manager &wm);
// Waits up to timeout_s for the manager to show the window again (shown) or to have minimised
// it: openbox unmaps a minimised window; mutter marks it Iconic in its WM_STATE and keeps it
// mapped, below a window of its own that takes the pointer.
bool wait_for_shown(const window_manager &wm, Display *dpy, Window win, bool shown, double timeout_s);
