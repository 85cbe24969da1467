// The game's icon as desktops read it: in WM_HINTS for the window managers that read only
// that, in _NET_WM_ICON for the managers and panels that follow the EWMH, both the desktop
// icon's picture, and there when a manager is asked to show the window.
#include <gtest/gtest.h>

#include <allegro.h>
#include <loadpng.h>

#include <X11/Xatom.h>

#include <climits>
#include <string>

#include "game_in_state.h"
#include "game_session.h"
#include "x_server.h"

namespace {

// The desktop icon of the same size, as the build drew it: 0xRRGGBB and alpha per pixel.
struct desktop_icon {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;
  std::vector<int> alpha;
};

bool load_desktop_icon(int w, int h, desktop_icon &icon)
{
  std::string path =
      std::string(DESKTOP_ICON_DIR) + "/" + std::to_string(w) + "x" + std::to_string(h) + "/apps/ukladanka.png";
  // Loaded as it is, alpha and all, not converted to the 24-bit depth the other tests use.
  int conversion = get_color_conversion();
  set_color_conversion(COLORCONV_NONE);
  BITMAP *bmp = load_png(path.c_str(), nullptr);
  set_color_conversion(conversion);
  if (!bmp)
    return false;
  bool with_alpha = bitmap_color_depth(bmp) == 32 && bmp->w == w && bmp->h == h;
  for (int y = 0; with_alpha && y < h; y++) {
    for (int x = 0; x < w; x++) {
      int p = getpixel(bmp, x, y);
      icon.pixels.push_back(rgb(getr32(p), getg32(p), getb32(p)));
      icon.alpha.push_back(geta32(p));
    }
  }
  destroy_bitmap(bmp);
  icon.w = w;
  icon.h = h;
  return with_alpha;
}

bool built_without_icons()
{
  return std::string(DESKTOP_ICON_DIR).empty();
}

// The icon of WM_HINTS, for the managers that read only that: its mask has one bit, so a
// pixel is drawn where the desktop icon is at least half opaque, and then in its colour.
void expect_hinted_icon_is_the_desktop_icon(const window_icon &icon)
{
  if (built_without_icons()) {
    // Built without the generator: no icon of the game's, and none of the library's either.
    EXPECT_FALSE(icon.ok()) << "the window shows an icon that is not the game's";
    return;
  }
  ASSERT_TRUE(icon.ok()) << "the window's WM_HINTS name no icon and mask";
  desktop_icon want;
  ASSERT_TRUE(load_desktop_icon(icon.w, icon.h, want))
      << "the window's icon is " << icon.w << "x" << icon.h << ", and the build drew no RGBA desktop icon of that size";
  int wrong_mask = 0, wrong_colour = 0;
  for (size_t i = 0; i < icon.pixels.size(); i++) {
    bool opaque = want.alpha[i] >= 128;
    if (icon.drawn[i] != opaque)
      wrong_mask++;
    else if (opaque && icon.pixels[i] != want.pixels[i])
      wrong_colour++;
  }
  EXPECT_EQ(0, wrong_mask) << "pixels drawn where the desktop icon is clear, or the reverse";
  EXPECT_EQ(0, wrong_colour) << "pixels of another colour than the desktop icon's";
}

// The pictures of the window's _NET_WM_ICON, which managers and panels of the EWMH read: each
// one's width, height and pixels as 0xAARRGGBB. `whole` is false when the data run short of
// what a picture's size says, or the property is not 32-bit CARDINALs.
struct argb_picture {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;
};
struct argb_icons {
  std::vector<argb_picture> pictures;
  bool whole = true;
};

argb_icons argb_icons_of(Display *dpy, Window win)
{
  argb_icons found;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(dpy, win, XInternAtom(dpy, "_NET_WM_ICON", False), 0, LONG_MAX / 4, False, AnyPropertyType,
                         &type, &format, &count, &after, &data) != Success ||
      !data)
    return found;
  found.whole = type == XA_CARDINAL && format == 32;
  // Xlib hands 32-bit items over as longs.
  const auto *items = reinterpret_cast<const unsigned long *>(data);
  for (unsigned long at = 0; found.whole && at < count;) {
    unsigned long w = count - at >= 2 ? items[at] : 0, h = count - at >= 2 ? items[at + 1] : 0;
    found.whole = w > 0 && h > 0 && w <= 1024 && h <= 1024 && w * h <= count - at - 2;
    if (!found.whole)
      break;
    argb_picture p{static_cast<int>(w), static_cast<int>(h), {}};
    for (at += 2; p.pixels.size() < w * h; at++)
      p.pixels.push_back(static_cast<std::uint32_t>(items[at]));
    found.pictures.push_back(p);
  }
  XFree(data);
  return found;
}

// At least the sizes a panel and a title bar take without scaling, each the desktop icon of
// its size, pixel for pixel, alpha and all.
constexpr int ARGB_SIZES_AT_LEAST[] = {16, 32, 48};

void expect_argb_icons_are_the_desktop_icons(const argb_icons &icons)
{
  if (built_without_icons()) {
    EXPECT_TRUE(icons.pictures.empty() && icons.whole) << "the window shows an icon that is not the game's";
    return;
  }
  ASSERT_TRUE(icons.whole) << "the window's _NET_WM_ICON is not whole pictures of 32-bit ARGB";
  for (int size : ARGB_SIZES_AT_LEAST) {
    bool there = false;
    for (const argb_picture &p : icons.pictures)
      there = there || (p.w == size && p.h == size);
    EXPECT_TRUE(there) << "the window's _NET_WM_ICON has no picture of " << size << "x" << size;
  }
  for (const argb_picture &p : icons.pictures) {
    desktop_icon want;
    ASSERT_TRUE(load_desktop_icon(p.w, p.h, want)) << "_NET_WM_ICON holds a picture of " << p.w << "x" << p.h
                                                   << ", and the build drew no desktop icon of that size";
    int wrong = 0;
    for (size_t i = 0; i < p.pixels.size(); i++)
      wrong += p.pixels[i] != (static_cast<std::uint32_t>(want.alpha[i]) << 24 | want.pixels[i]);
    EXPECT_EQ(0, wrong) << "pixels of the " << p.w << "x" << p.h
                        << " picture unlike the desktop icon's (a window manager's own icon in its place?)";
  }
}

// The game alone on the display, and under openbox, which wraps the window in a frame of its
// own and, when the window has no _NET_WM_ICON as it takes it in, writes its own default icon
// there (an earlier build's window carried openbox's icon so).
enum desktop_kind { ALONE, UNDER_OPENBOX };
const char *const DESKTOP_KIND_NAMES[] = {"alone", "under_openbox"};

class WindowIcon : public SessionAndManager, public testing::WithParamInterface<desktop_kind> {};

TEST_P(WindowIcon, IsTheGamesWhileItPlays)
{
  if (GetParam() == UNDER_OPENBOX && built_without_icons())
    GTEST_SKIP() << "built without the generator: openbox gives the window an icon of its own";
  std::string why;
  if (GetParam() == UNDER_OPENBOX) {
    ASSERT_TRUE(start_window_manager(wm, why)) << why;
  }
  ASSERT_TRUE(start_session(s, SOUND_NO_CARD, why)) << why;
  s.win = game_window_in(s.dpy, s.win);
  ASSERT_NE(0u, s.win) << "no window of the game's class";

  // The icon is handed over before the window is shown; it is still there as the game plays.
  screenshot shot;
  ASSERT_TRUE(wait_for_screen(s, frames_running, 60, shot)) << "the game never came up";
  expect_hinted_icon_is_the_desktop_icon(icon_of(s.dpy, s.win));
  expect_argb_icons_are_the_desktop_icons(argb_icons_of(s.dpy, s.win));

  EXPECT_TRUE(close_until_end(s, 30)) << "WM_DELETE_WINDOW did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

INSTANTIATE_TEST_SUITE_P(Each, WindowIcon, testing::Values(ALONE, UNDER_OPENBOX),
                         [](const testing::TestParamInfo<desktop_kind> &info) {
                           return DESKTOP_KIND_NAMES[info.param];
                         });

// A window manager reads a window's icon when it is asked to show the window, and most read it
// again only when it changes: openbox gave the game's window its own default icon when the
// game set its icon only once the window was shown. This one holds the redirection of the
// root window's children as every manager does, answers the game's request for a size as
// asked, reads the icon at the request to show the window, and then shows it.
class AskedToShowTheWindow : public testing::Test {
protected:
  void TearDown() override
  {
    if (manager)
      XCloseDisplay(manager);
    end_session(s);
  }

  // The window that asked to be shown, or None when none asked within timeout_s.
  Window answer_until_map_request(double timeout_s)
  {
    for (double until = now_s() + timeout_s; now_s() < until; sleep_s(0.005)) {
      while (XPending(manager)) {
        XEvent ev;
        XNextEvent(manager, &ev);
        if (ev.type == MapRequest)
          return ev.xmaprequest.window;
        if (ev.type != ConfigureRequest)
          continue;
        const XConfigureRequestEvent &c = ev.xconfigurerequest;
        XWindowChanges changes = {c.x, c.y, c.width, c.height, c.border_width, c.above, c.detail};
        XConfigureWindow(manager, c.window, c.value_mask, &changes);
      }
    }
    return None;
  }

  Display *manager = nullptr;
  game_session s;
};

TEST_F(AskedToShowTheWindow, TheIconIsAlreadyThere)
{
  s.dir = make_game_dir(SOUND_NO_CARD);
  s.dpy = open_display();
  manager = XOpenDisplay(nullptr);
  ASSERT_TRUE(s.dpy && manager);
  int errors = x_error_count();
  XSelectInput(manager, DefaultRootWindow(manager), SubstructureRedirectMask);
  XSync(manager, False);
  ASSERT_EQ(errors, x_error_count()) << "a window manager runs on this display";
  s.run = launch_game(s.dir);

  Window asked = answer_until_map_request(30);
  ASSERT_NE(None, asked) << "the game never asked to show its window" << game_said(s.run);
  expect_argb_icons_are_the_desktop_icons(argb_icons_of(manager, asked));
  expect_hinted_icon_is_the_desktop_icon(icon_of(manager, asked));

  // Shown, and the redirection let go of, so that the game goes on as under no manager.
  XMapWindow(manager, asked);
  XCloseDisplay(manager);
  manager = nullptr;
  s.win = asked;
  screenshot shot;
  ASSERT_TRUE(wait_for_screen(s, frames_running, 60, shot)) << "the game never came up";
  EXPECT_TRUE(close_until_end(s, 30)) << "WM_DELETE_WINDOW did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

}  // namespace
