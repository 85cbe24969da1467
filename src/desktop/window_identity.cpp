// The window's class, and its icon once the window is open.
#include "desktop/window_identity.h"

#include <allegro.h>
#include <xalleg.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/xpm.h>

void name_window()
{
  // The library names its top-level window while it starts; called after that, this would
  // rename only the drawing window inside it, which no desktop looks at.
  xwin_set_window_name(WINDOW_INSTANCE, WINDOW_CLASS);
  // The library would build the icon from XPM data as it opens the window, asking the X
  // server for each of its colours in turn, and the window would map that much later. Null
  // keeps it from setting any, its own picture included: show_window_icon sets the game's.
  allegro_icon = nullptr;
}

// A component of 16 bits placed in the bits of a TrueColor visual's mask, one run of set bits.
static unsigned long component_in(unsigned short value, unsigned long mask)
{
  int shift = mask ? __builtin_ctzl(mask) : 0;
  int bits = __builtin_popcountl(mask);
  return static_cast<unsigned long>(value >> (16 - bits)) << shift;
}

// The XPM library's colour allocation for a TrueColor visual: the pixel follows from the
// colour, and "#RRGGBB" is parsed without a request.
static int colour_from_visual(Display *dpy, Colormap map, char *name, XColor *c, void *closure)
{
  if (!XParseColor(dpy, map, name, c))
    return -1;
  auto *v = static_cast<Visual *>(closure);
  c->pixel =
      component_in(c->red, v->red_mask) | component_in(c->green, v->green_mask) | component_in(c->blue, v->blue_mask);
  return 1;
}

// The library's own hints (input, state, window group) stay as they are.
static void set_icon_hints(Display *dpy, Window w, Pixmap icon, Pixmap mask)
{
  XWMHints *hints = XGetWMHints(dpy, w);
  if (!hints && !(hints = XAllocWMHints()))
    return;
  hints->flags |= IconPixmapHint | IconMaskHint;
  hints->icon_pixmap = icon;
  hints->icon_mask = mask;
  XSetWMHints(dpy, w, hints);
  XFree(hints);
}

void show_window_icon()
{
  if (!window_icon || !_xwin.display || _xwin.wm_window == None)
    return;
  _xwin_lock(nullptr);
  // The icon's pixmaps take the screen's default visual, as the XPM library makes them.
  Visual *visual = DefaultVisual(_xwin.display, DefaultScreen(_xwin.display));
  XpmAttributes how = {};
  if (visual->c_class == TrueColor) {
    how.valuemask = XpmAllocColor | XpmColorClosure;
    how.alloc_color = colour_from_visual;
    how.color_closure = visual;
  }
  Pixmap icon = None;
  Pixmap mask = None;
  // The XPM library takes char ** but only reads through it.
  if (XpmCreatePixmapFromData(_xwin.display, _xwin.wm_window, const_cast<char **>(window_icon), &icon, &mask, &how) ==
      XpmSuccess)
    set_icon_hints(_xwin.display, _xwin.wm_window, icon, mask);
  Atom net_wm_icon = XInternAtom(_xwin.display, "_NET_WM_ICON", False);
  XChangeProperty(_xwin.display, _xwin.wm_window, net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(window_icon_argb), window_icon_argb_longs);
  XFlush(_xwin.display);
  _xwin_unlock(nullptr);
}
