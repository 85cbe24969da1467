// The window managers of the tests (x_server.h): openbox, and GNOME's mutter in X11 mode.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game_process.h"
#include "x_display.h"
#include "x_server.h"

// The game's window by its class, shown where the tests' pointer coordinates expect it: no
// title bar, and no border either (which a window without a title bar keeps by default).
static std::string openbox_config()
{
  return "<?xml version=\"1.0\"?>\n"
         "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
         "  <theme><keepBorder>no</keepBorder></theme>\n"
         "  <applications>\n"
         "    <application class=\"" WINDOW_CLASS "\">\n"
         "      <decor>no</decor>\n"
         "      <position force=\"yes\"><x>0</x><y>0</y></position>\n"
         "    </application>\n"
         "  </applications>\n"
         "</openbox_config>\n";
}

// A window manager announces itself with _NET_SUPPORTING_WM_CHECK on the root window.
static bool manager_running(Display *dpy)
{
  Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *data = nullptr;
  bool found = XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, AnyPropertyType, &type, &format,
                                  &count, &after, &data) == Success &&
               count > 0;
  if (data)
    XFree(data);
  return found;
}

// A compositing manager owns the screen's _NET_WM_CM_S selection.
static bool compositing(Display *dpy)
{
  std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(dpy));
  return XGetSelectionOwner(dpy, XInternAtom(dpy, selection.c_str(), False)) != None;
}

// mutter has no settings by window class. It keeps a window that is shown before it starts
// where the window is, and leaves a window without a frame that asks for no decorations in
// the Motif hints (flags: decorations; decorations: none).
static void no_frame_for_the_game(Display *dpy)
{
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count))
    return;
  Atom hints = XInternAtom(dpy, "_MOTIF_WM_HINTS", False);
  const long no_decorations[5] = {2, 0, 0, 0, 0};
  for (unsigned i = 0; i < count; i++) {
    XClassHint hint = {};
    if (!XGetClassHint(dpy, children[i], &hint))
      continue;
    if (hint.res_class && std::string(hint.res_class) == WINDOW_CLASS)
      XChangeProperty(dpy, children[i], hints, hints, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char *>(no_decorations), 5);
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  XFree(children);
  XSync(dpy, False);
}

static void launch_mutter(window_manager &wm)
{
  Display *dpy = XOpenDisplay(nullptr);
  if (dpy) {
    no_frame_for_the_game(dpy);
    XCloseDisplay(dpy);
  }
  // What dbus-run-session does, with both processes the test program's own children, so
  // that neither outlives it.
  std::string socket = wm.dir + "/bus";
  wm.bus = spawn_helper({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket});
  for (double until = now_s() + 10; access(socket.c_str(), F_OK) != 0 && now_s() < until;)
    sleep_s(0.02);
  wm.pid = spawn_helper({"mutter", "--x11", "--replace"}, {"HOME=" + wm.dir, "XDG_RUNTIME_DIR=" + wm.dir,
                                                           "DBUS_SESSION_BUS_ADDRESS=unix:path=" + socket});
}

void launch_window_manager(window_manager &wm)
{
  char dir[] = "/tmp/ukladanka-wm-XXXXXX";
  wm.dir = mkdtemp(dir);
  if (wm.kind == MUTTER)
    return launch_mutter(wm);
  std::string config = wm.dir + "/rc.xml";
  write_file(config, openbox_config());
  wm.pid = spawn_helper({"openbox", "--sm-disable", "--config-file", config});
}

bool start_window_manager(window_manager &wm, std::string &why)
{
  launch_window_manager(wm);
  Display *dpy = XOpenDisplay(nullptr);
  bool running = false;
  for (double until = now_s() + 30; dpy && !running && now_s() < until; sleep_s(0.05)) {
    int st = 0;
    if (waitpid(wm.pid, &st, WNOHANG) == wm.pid) {
      wm.pid = -1;
      break;
    }
    running = manager_running(dpy) && (wm.kind != MUTTER || compositing(dpy));
  }
  if (dpy)
    XCloseDisplay(dpy);
  if (!running)
    why = std::string(MANAGER_NAMES[wm.kind]) + " did not start (is it installed? tools/setup.sh)";
  return running;
}

bool wait_for_shown(const window_manager &wm, Display *dpy, Window win, bool shown, double timeout_s)
{
  if (wm.kind != MUTTER)
    return wait_for_viewable(dpy, win, shown, timeout_s);
  for (double until = now_s() + timeout_s; now_s() < until; sleep_s(0.02)) {
    if ((wm_state_of(dpy, win) == IconicState) != shown)
      return true;
  }
  return false;
}

void stop_window_manager(window_manager &wm)
{
  end_helper(wm.pid);
  end_helper(wm.bus);
  if (wm.dir.empty())
    return;
  std::error_code ignored;
  std::filesystem::remove_all(wm.dir, ignored);
  wm.dir.clear();
}
