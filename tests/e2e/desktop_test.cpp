// How a desktop sees the game's window: the class that ties it to the desktop entry, and the
// icon, which must be the game's own picture, not the library's; and a press made as the
// pointer comes in. What a window manager does to the window: window_manager_test.cpp.
#include <gtest/gtest.h>

#include <allegro.h>
#include <loadpng.h>

#include <cstdio>
#include <string>

#include "game_in_state.h"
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

class Desktop : public testing::Test {
protected:
  void TearDown() override
  {
    end_session(s);
  }
  game_session s;
};

TEST_F(Desktop, WindowHasTheGamesClassAndIcon)
{
  std::string why;
  ASSERT_TRUE(start_session(s, SOUND_NO_CARD, why)) << why;

  class_hint cls = class_of(s.dpy, s.win);
  EXPECT_EQ(WINDOW_INSTANCE, cls.instance);
  EXPECT_EQ(WINDOW_CLASS, cls.name) << "the desktop entry's StartupWMClass would not match";

  // The game hands the window its icon once the window is open (the library would have held
  // the window back for it), so the icon is there by the time the game shows its frames.
  screenshot shot;
  ASSERT_TRUE(wait_for_screen(s, frames_running, 60, shot)) << "the game never came up";
  window_icon icon = icon_of(s.dpy, s.win);
  if (std::string(DESKTOP_ICON_DIR).empty()) {
    // Built without the generator: no icon of the game's, and none of the library's either.
    EXPECT_FALSE(icon.ok()) << "the window shows an icon that is not the game's";
  } else {
    ASSERT_TRUE(icon.ok()) << "the window names no icon and mask";
    desktop_icon want;
    ASSERT_TRUE(load_desktop_icon(icon.w, icon.h, want)) << "the window's icon is " << icon.w << "x" << icon.h
                                                         << ", and the build drew no RGBA desktop icon of that size";
    // The window's icon has a one-bit mask: a pixel is drawn where the desktop icon is at
    // least half opaque, and then in the desktop icon's colour.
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

  // A close request is only heard once the game is up, as it is by now. It needs no keyboard
  // focus, which only a window manager would give.
  EXPECT_TRUE(close_until_end(s, 30)) << "WM_DELETE_WINDOW did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

// The pointer comes into the window and the left button goes down at once on "Instrukcja",
// and stays down: the instructions open and stay open for as long as it is held. The game
// lets go for the library a button that was let go out of the window's sight; a press that
// came after the pointer, a few milliseconds or less, must not be taken for one of those.
// (An earlier build asked the X server which buttons were up when the pointer came in and
// let those go: a press that landed between the answer and its release was cut, and the
// panel closed under the held button, one press in three to ten of these, fewer on a busy
// machine.) Most presses come within the tenth of a millisecond in which a program that is
// quick to answer the pointer's arrival would be answering it; the last comes much later.
constexpr int PRESS_DELAYS_US[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 100, 120, 2000};
constexpr int PRESS_ROUNDS = 2;
constexpr window_point OUTSIDE_THE_WINDOW = {WINDOW_W + 200, WINDOW_H / 2};

class PressAsThePointerComesIn : public GameInState {
protected:
  // Waits out the delay on the clock alone: a sleep would overshoot fractions of a millisecond.
  static void wait_us(int delay_us)
  {
    for (double until = now_s() + delay_us / 1e6; now_s() < until;) {
    }
  }
};

TEST_F(PressAsThePointerComesIn, IsNeverCutWhileHeld)
{
  start(IDLE);
  if (HasFatalFailure())
    return;
  screenshot shot;
  int tries = 0, cut = 0;
  for (int round = 0; round < PRESS_ROUNDS; round++) {
    for (int delay_us : PRESS_DELAYS_US) {
      tries++;
      move_pointer(s.dpy, OUTSIDE_THE_WINDOW.x, OUTSIDE_THE_WINDOW.y);
      sleep_s(0.03);
      move_pointer(s.dpy, INSTRUCTIONS_BUTTON.x, INSTRUCTIONS_BUTTON.y);
      wait_us(delay_us);
      hold_left();
      // A cut press closes the panel as soon as it is open (its rows start to go within 30 ms),
      // or opens none where the game took the press and its release for nothing.
      const char *fault = nullptr;
      if (!wait_for_screen(s, instructions_open, 5, shot))
        fault = "the held press opened no instructions";
      else if (wait_for_screen(
                   s, [](const screenshot &sh) { return !instructions_open(sh); }, 0.1, shot))
        fault = "the panel closed while the button was held";
      if (fault) {
        cut++;
        ADD_FAILURE() << "try " << tries << ", pressed " << delay_us << " µs after the pointer came in: " << fault
                      << "; " << keep_screenshot(shot, "entering-cut");
      }
      release_held();
      auto back = [](const screenshot &sh) { return frames_running(sh) && instructions_closed(sh); };
      ASSERT_TRUE(wait_for_screen(s, back, 10, shot))
          << "try " << tries << ": the panel stayed open; " << keep_screenshot(shot, "entering-stuck");
    }
  }
  std::printf("presses cut as the pointer came in: %d of %d\n", cut, tries);
}

}  // namespace
