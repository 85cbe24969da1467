// How a desktop sees the game's window: the class that ties it to the desktop entry, and the
// icon, which must be the game's own picture, not the library's.
#include <gtest/gtest.h>

#include <allegro.h>
#include <loadpng.h>

#include <string>

#include "game_session.h"

namespace {

// The desktop icon of the same size, as the build drew it: 0xRRGGBB and alpha per pixel.
struct desktop_icon {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;
  std::vector<int> alpha;
};

bool load_desktop_icon(int w, int h, desktop_icon &icon)
{
  std::string path = std::string(DESKTOP_ICON_DIR) + "/" + std::to_string(w) + "x" + std::to_string(h) +
                     "/apps/ukladanka.png";
  // Loaded as it is, alpha and all, not converted to the 24-bit depth the other tests use.
  int conversion = get_color_conversion();
  set_color_conversion(COLORCONV_NONE);
  BITMAP *bmp = load_png(path.c_str(), nullptr);
  set_color_conversion(conversion);
  if (!bmp) return false;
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

class Desktop : public testing::Test {
protected:
  void TearDown() override { end_session(s); }
  game_session s;
};

TEST_F(Desktop, WindowHasTheGamesClassAndIcon)
{
  std::string why;
  ASSERT_TRUE(start_session(s, SOUND_NO_CARD, why)) << why;

  class_hint cls = class_of(s.dpy, s.win);
  EXPECT_EQ(WINDOW_INSTANCE, cls.instance);
  EXPECT_EQ(WINDOW_CLASS, cls.name) << "the desktop entry's StartupWMClass would not match";

  window_icon icon = icon_of(s.dpy, s.win);
  if (std::string(DESKTOP_ICON_DIR).empty()) {
    // Built without the generator: no icon of the game's, and none of the library's either.
    EXPECT_FALSE(icon.ok()) << "the window shows an icon that is not the game's";
  } else {
    ASSERT_TRUE(icon.ok()) << "the window names no icon and mask";
    desktop_icon want;
    ASSERT_TRUE(load_desktop_icon(icon.w, icon.h, want))
        << "the window's icon is " << icon.w << "x" << icon.h << ", and the build drew no RGBA desktop icon of that size";
    // The window's icon has a one-bit mask: a pixel is drawn where the desktop icon is at
    // least half opaque, and then in the desktop icon's colour.
    int wrong_mask = 0, wrong_colour = 0;
    for (size_t i = 0; i < icon.pixels.size(); i++) {
      bool opaque = want.alpha[i] >= 128;
      if (icon.drawn[i] != opaque) wrong_mask++;
      else if (opaque && icon.pixels[i] != want.pixels[i]) wrong_colour++;
    }
    EXPECT_EQ(0, wrong_mask) << "pixels drawn where the desktop icon is clear, or the reverse";
    EXPECT_EQ(0, wrong_colour) << "pixels of another colour than the desktop icon's";
  }

  // A close request is only heard once the game is up. It needs no keyboard focus, which
  // only a window manager would give.
  screenshot shot;
  ASSERT_TRUE(wait_for_screen(s, frames_running, 60, shot)) << "the game never came up";
  EXPECT_TRUE(close_until_end(s, 30)) << "WM_DELETE_WINDOW did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

}  // namespace
