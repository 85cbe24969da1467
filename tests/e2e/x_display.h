// The X side of the tests: finding the game's window, reading its pixels, and real pointer
// and keyboard input through XTest.
#pragma once
#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/colour.h"

constexpr int WINDOW_W = 480;
constexpr int WINDOW_H = 360;

// The window's pixels as 0xRRGGBB, row by row; empty when the window could not be read.
struct screenshot {
  std::vector<std::uint32_t> pixels;
  bool ok() const
  {
    return pixels.size() == WINDOW_W * WINDOW_H;
  }
  std::uint32_t at(int x, int y) const
  {
    return pixels[y * WINDOW_W + x];
  }
};

constexpr std::uint32_t rgb(int r, int g, int b)
{
  return (r << 16) | (g << 8) | b;
}
// One of the game's named colours as the window shows it.
constexpr std::uint32_t rgb(rgb_colour c)
{
  return rgb(c.r, c.g, c.b);
}

// Opens $DISPLAY; X errors are recorded instead of ending the test program.
Display *open_display();
// Counts the X errors seen so far (a window that vanished under a request, say).
int x_error_count();

// A mapped top-level window of the given size, waited for up to timeout_s; 0 when none came.
Window find_window(Display *dpy, int w, int h, double timeout_s);
struct window_geometry {
  int x, y, w, h;
};
window_geometry geometry_of(Display *dpy, Window win);

screenshot grab(Display *dpy, Window win);

// The window's WM_CLASS pair; empty strings when it has none.
struct class_hint {
  std::string instance, name;
};
class_hint class_of(Display *dpy, Window win);
// The icon that the window's WM_HINTS name: its pixels as 0xRRGGBB and, from the mask, which
// of them are drawn. Empty when the window names no icon pixmap or no mask.
struct window_icon {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;
  std::vector<bool> drawn;
  bool ok() const
  {
    return w > 0 && h > 0;
  }
};
window_icon icon_of(Display *dpy, Window win);
bool save_png(const screenshot &shot, const std::string &path);  // for looking at failures

// Pointer and keys, in root coordinates (the game's window sits at (0, 0)).
void move_pointer(Display *dpy, int x, int y);
void press_button(Display *dpy, int button);  // 1 left, 2 middle, 3 right
void release_button(Display *dpy, int button);
// A click slow enough for a game that looks at the mouse once per frame.
void click_at(Display *dpy, int x, int y, int button = 1);
void key_down(Display *dpy, unsigned long keysym);
void key_up(Display *dpy, unsigned long keysym);
// What the window's close button sends: WM_PROTOCOLS with WM_DELETE_WINDOW, to the window.
void send_close_request(Display *dpy, Window win);
// A client message about window win of the type named, with its first datum, sent to target;
// its data in words of `format` bits (8, 16 or 32), which keep the first datum's bytes.
void send_client_message(Display *dpy, Window target, Window win, const char *type, long first, long mask,
                         int format = 32);

// Under a window manager: the window has been taken in (the manager set its WM_STATE) and is
// shown at (x, y); waited for up to timeout_s.
bool wait_for_managed(Display *dpy, Window win, int x, int y, double timeout_s);
// The window's WM_STATE as a window manager set it (NormalState, IconicState, ...); -1 for none.
long wm_state_of(Display *dpy, Window win);
// Waits up to timeout_s for the window to be shown (viewable) or to be gone from view.
bool wait_for_viewable(Display *dpy, Window win, bool viewable, double timeout_s);
// What a desktop's minimise key asks of the window manager: WM_CHANGE_STATE to IconicState.
void minimise_window(Display *dpy, Window win);
// What a task bar asks to bring a minimised window back: _NET_ACTIVE_WINDOW.
void restore_window(Display *dpy, Window win);
