#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <allegro.h>
#include <loadpng.h>

#include <atomic>

#include "game_process.h"

static std::atomic<int> x_errors{0};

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
  if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root_ret, &parent_ret, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && !found; i++) {
    XWindowAttributes a;
    if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable && a.width == w &&
        a.height == h)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

Window find_window(Display *dpy, int w, int h, double timeout_s)
{
  double until = now_s() + timeout_s;
  for (;;) {
    Window win = sized_child(dpy, w, h);
    if (win || now_s() > until) return win;
    sleep_s(0.05);
  }
}

window_geometry geometry_of(Display *dpy, Window win)
{
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, win, &a)) return {-1, -1, 0, 0};
  int x = 0, y = 0;
  Window child;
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

static int channel(unsigned long pixel, unsigned long mask)
{
  unsigned long v = (pixel & mask) >> shift_of(mask);
  unsigned long top = mask >> shift_of(mask);
  return top == 255 ? static_cast<int>(v) : static_cast<int>(v * 255 / (top ? top : 1));
}

screenshot grab(Display *dpy, Window win)
{
  screenshot shot;
  XImage *img = XGetImage(dpy, win, 0, 0, WINDOW_W, WINDOW_H, AllPlanes, ZPixmap);
  if (!img) return shot;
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

bool save_png(const screenshot &shot, const std::string &path)
{
  if (!shot.ok()) return false;
  BITMAP *bmp = create_bitmap_ex(24, WINDOW_W, WINDOW_H);
  for (int y = 0; y < WINDOW_H; y++) {
    for (int x = 0; x < WINDOW_W; x++) {
      std::uint32_t p = shot.at(x, y);
      putpixel(bmp, x, y, makecol24(p >> 16, (p >> 8) & 255, p & 255));
    }
  }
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
  XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, keysym), True, CurrentTime);
  XSync(dpy, False);
}

void key_up(Display *dpy, unsigned long keysym)
{
  XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, keysym), False, CurrentTime);
  XSync(dpy, False);
}

void send_close_request(Display *dpy, Window win)
{
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = win;
  ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, win, False, NoEventMask, &ev);
  XSync(dpy, False);
}
