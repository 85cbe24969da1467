/*
 * Acts as a second X client beside the game: it finds the game's window by size, reads its state
 * and pixels, and sends it pointer, key and client-message events. A test calls open_display
 * first, which also installs the error handler, and passes the Display and a Window to the other
 * calls. A read that fails gives an empty, zero or negative result. The senders finish with XSync,
 * so the server has handled the request on return, though the game or window manager may not have
 * reacted yet.
 */
#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <allegro.h>
#include <loadpng.h>

#include <atomic>

#include "game_process.h"

static std::atomic<int> x_errors{0};

// Xlib's default handler ends the process; this one counts the error and returns, so that the
// failed call can report failure to its caller. Xlib ignores the value returned.
static int record_x_error(Display *, XErrorEvent *)
{
  x_errors++;
  return 0;
}

Display *open_display()
{
  XSetErrorHandler(record_x_error);
  return XOpenDisplay(nullptr);
}

int x_error_count()
{
  return x_errors.load();
}

static Window sized_child(Display *dpy, int w, int h)
{
  Window root_ret, parent_ret, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root_ret, &parent_ret, &children, &count))
    return 0;
  // Children come bottom-most first, so of several windows that fit, the lowest in the stack is
  // taken. One that vanishes after the query fails its attributes request and is passed over.
  for (unsigned int i = 0; i < count && !found; i++) {
    XWindowAttributes a;
    if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable && a.width == w && a.height == h)
      found = children[i];
  }
  if (children)
    XFree(children);
  return found;
}

Window find_window(Display *dpy, int w, int h, double timeout_s)
{
  double until = now_s() + timeout_s;
  // Looks before it checks the clock, so even a timeout of zero gets one try.
  for (;;) {
    Window win = sized_child(dpy, w, h);
    if (win || now_s() > until)
      return win;
    sleep_s(0.05);
  }
}

window_geometry geometry_of(Display *dpy, Window win)
{
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, win, &a))
    return {-1, -1, 0, 0};
  int x = 0, y = 0;
  Window child;
  // a.x and a.y count from the parent, which may be a window manager's frame, so the window's
  // origin is translated to root coordinates instead.
  XTranslateCoordinates(dpy, win, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
  return {x, y, a.width, a.height};
}

// Position of the lowest set bit and the width of a channel mask.
static int shift_of(unsigned long mask)
{
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    s++;
  }
  return s;
}

// Scales a channel narrower than eight bits up to 0..255. With the five-bit mask 0xF800, a field
// of 16 gives 16 * 255 / 31 = 131 and a full 31 gives 255. A blank mask gives 0, with the divisor
// raised to 1 to avoid dividing by zero.
static int channel(unsigned long pixel, unsigned long mask)
{
  unsigned long v = (pixel & mask) >> shift_of(mask);
  unsigned long top = mask >> shift_of(mask);
  return top == 255 ? static_cast<int>(v) : static_cast<int>(v * 255 / (top ? top : 1));
}

screenshot grab(Display *dpy, Window win)
{
  screenshot shot;
  // The server refuses this when the window is not viewable or is smaller than the area asked for;
  // the empty shot returned then fails ok().
  XImage *img = XGetImage(dpy, win, 0, 0, WINDOW_W, WINDOW_H, AllPlanes, ZPixmap);
  if (!img)
    return shot;
  shot.pixels.resize(WINDOW_W * WINDOW_H);
  for (int y = 0; y < WINDOW_H; y++) {
    for (int x = 0; x < WINDOW_W; x++) {
      unsigned long p = XGetPixel(img, x, y);
      shot.pixels[y * WINDOW_W + x] =
          rgb(channel(p, img->red_mask), channel(p, img->green_mask), channel(p, img->blue_mask));
    }
  }
  XDestroyImage(img);
  return shot;
}

class_hint class_of(Display *dpy, Window win)
{
  class_hint found;
  XClassHint hint = {};
  if (!XGetClassHint(dpy, win, &hint))
    return found;
  // A std::string must not be built from null, and the copies must be made before Xlib's strings
  // are freed below.
  found.instance = hint.res_name ? hint.res_name : "";
  found.name = hint.res_class ? hint.res_class : "";
  if (hint.res_name)
    XFree(hint.res_name);
  if (hint.res_class)
    XFree(hint.res_class);
  return found;
}

// Every pixel of a pixmap, read through an image of its whole area.
static XImage *image_of(Display *dpy, Pixmap p, unsigned int &w, unsigned int &h)
{
  Window root;
  int x, y;
  unsigned int border, depth;
  if (!XGetGeometry(dpy, p, &root, &x, &y, &w, &h, &border, &depth))
    return nullptr;
  return XGetImage(dpy, p, 0, 0, w, h, AllPlanes, ZPixmap);
}

window_icon icon_of(Display *dpy, Window win)
{
  window_icon icon;
  XWMHints *hints = XGetWMHints(dpy, win);
  if (!hints)
    return icon;
  bool named = (hints->flags & IconPixmapHint) && (hints->flags & IconMaskHint);
  Pixmap picture = hints->icon_pixmap, mask = hints->icon_mask;
  XFree(hints);
  if (!named)
    return icon;
  unsigned int w = 0, h = 0, mw = 0, mh = 0;
  XImage *colour = image_of(dpy, picture, w, h);
  XImage *cut = image_of(dpy, mask, mw, mh);
  // An image of a pixmap carries no visual, so its channel masks are blank; the icon was
  // made for the window, on the screen's default visual.
  Visual *v = DefaultVisual(dpy, DefaultScreen(dpy));
  // Equal sizes let one (x, y) index both images. Otherwise the icon stays 0 by 0 and fails ok(),
  // while an image that did arrive is still destroyed below.
  if (colour && cut && mw == w && mh == h) {
    icon.w = static_cast<int>(w);
    icon.h = static_cast<int>(h);
    for (int y = 0; y < icon.h; y++) {
      for (int x = 0; x < icon.w; x++) {
        unsigned long p = XGetPixel(colour, x, y);
        icon.pixels.push_back(rgb(channel(p, v->red_mask), channel(p, v->green_mask), channel(p, v->blue_mask)));
        icon.drawn.push_back(XGetPixel(cut, x, y) != 0);
      }
    }
  }
  if (colour)
    XDestroyImage(colour);
  if (cut)
    XDestroyImage(cut);
  return icon;
}

bool save_png(const screenshot &shot, const std::string &path)
{
  if (!shot.ok())
    return false;
  BITMAP *bmp = create_bitmap_ex(24, WINDOW_W, WINDOW_H);
  for (int y = 0; y < WINDOW_H; y++) {
    for (int x = 0; x < WINDOW_W; x++) {
      std::uint32_t p = shot.at(x, y);
      putpixel(bmp, x, y, makecol24(p >> 16, (p >> 8) & 255, p & 255));
    }
  }
  // The argument types choose loadpng's routine over this function; it returns 0 on success.
  bool saved = ::save_png(path.c_str(), bmp, nullptr) == 0;
  destroy_bitmap(bmp);
  return saved;
}

void move_pointer(Display *dpy, int x, int y)
{
  XTestFakeMotionEvent(dpy, DefaultScreen(dpy), x, y, CurrentTime);
  XSync(dpy, False);
}

void press_button(Display *dpy, int button)
{
  XTestFakeButtonEvent(dpy, button, True, CurrentTime);
  XSync(dpy, False);
}

void release_button(Display *dpy, int button)
{
  XTestFakeButtonEvent(dpy, button, False, CurrentTime);
  XSync(dpy, False);
}

void click_at(Display *dpy, int x, int y, int button)
{
  move_pointer(dpy, x, y);
  sleep_s(0.2);
  press_button(dpy, button);
  sleep_s(0.1);
  release_button(dpy, button);
}

void key_down(Display *dpy, unsigned long keysym)
{
  // XTest works in keycodes, and only this one key goes down: a symbol that needs Shift has to
  // have Shift pressed by a call of its own.
  XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, keysym), True, CurrentTime);
  XSync(dpy, False);
}

void key_up(Display *dpy, unsigned long keysym)
{
  XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, keysym), False, CurrentTime);
  XSync(dpy, False);
}

void send_client_message(Display *dpy, Window target, Window win, const char *type, long first, long mask, int format)
{
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = win;
  ev.xclient.message_type = XInternAtom(dpy, type, False);
  ev.xclient.format = format;
  ev.xclient.data.l[0] = first;
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, target, False, mask, &ev);
  XSync(dpy, False);
}

void send_close_request(Display *dpy, Window win)
{
  // With no event mask the server delivers to the client that created the window, whatever events
  // it selected.
  send_client_message(dpy, win, win, "WM_PROTOCOLS", static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False)),
                      NoEventMask);
}

long wm_state_of(Display *dpy, Window win)
{
  Atom wm_state = XInternAtom(dpy, "WM_STATE", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *data = nullptr;
  long state = -1;
  // A window without the property still gives Success, with a count of 0, hence the second test.
  // Data of format 32 arrives as an array of long, even where long has 64 bits.
  if (XGetWindowProperty(dpy, win, wm_state, 0, 2, False, wm_state, &type, &format, &count, &after, &data) == Success &&
      count > 0)
    state = reinterpret_cast<long *>(data)[0];
  if (data)
    XFree(data);
  return state;
}

static bool viewable(Display *dpy, Window win)
{
  XWindowAttributes a;
  return XGetWindowAttributes(dpy, win, &a) && a.map_state == IsViewable;
}

bool wait_for_managed(Display *dpy, Window win, int x, int y, double timeout_s)
{
  for (double until = now_s() + timeout_s; now_s() < until; sleep_s(0.05)) {
    window_geometry g = geometry_of(dpy, win);
    if (wm_state_of(dpy, win) >= 0 && viewable(dpy, win) && g.x == x && g.y == y)
      return true;
  }
  return false;
}

bool wait_for_viewable(Display *dpy, Window win, bool shown, double timeout_s)
{
  for (double until = now_s() + timeout_s; now_s() < until; sleep_s(0.02)) {
    // A destroyed window counts as not viewable, so waiting for it to go succeeds too.
    if (viewable(dpy, win) == shown)
      return true;
  }
  return false;
}

void minimise_window(Display *dpy, Window win)
{
  XIconifyWindow(dpy, win, DefaultScreen(dpy));
  XSync(dpy, False);
}

// Goes to the root window with the masks a window manager listens on there, and returns before the
// manager has acted.
void restore_window(Display *dpy, Window win)
{
  // Source 2: from a pager or task bar, which a window manager always obeys.
  send_client_message(dpy, DefaultRootWindow(dpy), win, "_NET_ACTIVE_WINDOW", 2,
                      SubstructureRedirectMask | SubstructureNotifyMask);
}
