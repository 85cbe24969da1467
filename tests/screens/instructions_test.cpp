// The instructions screen: its panel, how it opens, stays while a button is held, and closes,
// watched copy by copy on the screen while a thread of its own plays the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "screens/instructions.h"
#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "support/headless.h"
#include "bitmap_compare.h"

namespace {

// The screen shows panel rows [first, first + count) on screen rows from first + 60, and
// `around` on every other row.
bool screen_shows_band(int first, int count, BITMAP *around)
{
  int band_top = first + INFO_TOP;
  int below = band_top + count;
  return rows_equal(screen, 0, around, 0, band_top) && rows_equal(screen, band_top, info_panel, first, count) &&
         rows_equal(screen, below, around, below, 360 - below);
}

// Every copy into the screen is shown to it (on_screen_copy), so each step can be checked as
// it lands.
struct screen_watch {
  BITMAP *shown_before = nullptr;  // what the screen showed when the call began
  int opening_steps = 0;           // copies from info_panel
  int closing_copies = 0;          // copies from buffer
  std::atomic<bool> fully_open{false};
  std::atomic<int> closing_seen{0};
  std::string fault;

  void note(const std::string &what)
  {
    if (fault.empty())
      fault = what;
  }

  void opened_step(int sy, int h)
  {
    opening_steps++;
    std::string step = "opening step n = " + std::to_string(sy);
    if (ticks.load() < OPEN_STEP_TICKS)
      note(step + " did not wait for its ticks");
    if (closing_copies > 0)
      note(step + " after the closing began");
    if (h != 2 * (120 - sy) || !screen_shows_band(sy, 240 - 2 * sy, shown_before))
      note(step + " does not show panel rows " + std::to_string(sy) + ".." + std::to_string(239 - sy));
    if (sy == 0)
      fully_open = true;
  }

  void closed_copy()
  {
    closing_copies++;
    closing_seen = closing_copies;
    if (closing_copies % 2 != 0)
      return;
    int j = closing_copies / 2 - 1;
    std::string step = "closing step j = " + std::to_string(j);
    if (ticks.load() < CLOSE_STEP_TICKS)
      note(step + " did not wait for its ticks");
    // The last step may bring back more than the rows left, where CLOSE_ROWS does not divide them.
    int first = std::min(CLOSE_ROWS * j, INFO_MIDDLE);
    if (!screen_shows_band(first, INFO_HEIGHT - 2 * first, buffer))
      note(step + " does not leave panel rows " + std::to_string(first) + ".." +
           std::to_string(INFO_HEIGHT - 1 - first));
  }
};

screen_watch *watch = nullptr;

void watch_copy(BITMAP *src, int, int sy, int, int h)
{
  if (src == info_panel)
    watch->opened_step(sy, h);
  else if (src == buffer)
    watch->closed_copy();
  else
    watch->note("a copy from an unknown bitmap");
}

class Instructions : public headless_game {
protected:
  void SetUp() override
  {
    headless_game::SetUp();
    fill_with_coordinates(buffer, 3);
    fill_with_coordinates(screen, 4);
    buffer_at_call = copy_of(buffer);
    watched.shown_before = copy_of(screen);
    watch = &watched;
    on_screen_copy = watch_copy;
  }
  void TearDown() override
  {
    on_screen_copy = nullptr;
    watch = nullptr;
    destroy_bitmap(buffer_at_call);
    destroy_bitmap(watched.shown_before);
    headless_game::TearDown();
  }

  // What every call leaves behind: all steps made, the game back on the whole screen, the
  // buffer only read.
  void expect_closed()
  {
    EXPECT_EQ(watched.fault, "");
    EXPECT_EQ(watched.opening_steps, OPEN_STEPS - 1) << "the first step copies nothing";
    EXPECT_EQ(watched.closing_copies, 2 * CLOSE_STEPS);
    EXPECT_EQ(first_difference(screen, buffer), "");
    EXPECT_EQ(first_difference(buffer, buffer_at_call), "");
  }

  BITMAP *buffer_at_call = nullptr;
  screen_watch watched;
};

TEST_F(Instructions, AShortClickOpensThePanelFullyAndClosesIt)
{
  ticking_clock clock;
  show_instructions();
  EXPECT_TRUE(watched.fully_open);
  expect_closed();
}

// What a helper thread saw while the main thread waited for the button.
struct hold_report {
  bool panel_shown = false;
  bool game_around = false;
  int closing_copies = -1;
};

TEST_F(Instructions, AnyHeldButtonKeepsThePanelOpenUntilReleased)
{
  const int held_buttons[] = {1, 2, 4, 3};
  for (int buttons : held_buttons) {
    SCOPED_TRACE("buttons " + std::to_string(buttons));
    fill_with_coordinates(screen, 4);
    watched.opening_steps = watched.closing_copies = 0;
    watched.fully_open = false;
    watched.closing_seen = 0;
    hold_report report;
    set_mouse(0, 0, buttons);
    ticking_clock clock;
    std::thread player([&report] {
      while (!watch->fully_open)
        std::this_thread::yield();
      // Long enough for many closing steps, had the screen not waited for the button.
      while (ticks.load() < 300)
        std::this_thread::yield();
      report.closing_copies = watch->closing_seen;
      report.panel_shown = rows_equal(screen, INFO_TOP, info_panel, 0, INFO_HEIGHT);
      report.game_around = rows_equal(screen, 0, watch->shown_before, 0, INFO_TOP) &&
                           rows_equal(screen, 300, watch->shown_before, 300, 60);
      mouse_b = 0;
    });
    show_instructions();
    player.join();
    EXPECT_EQ(report.closing_copies, 0);
    EXPECT_TRUE(report.panel_shown);
    EXPECT_TRUE(report.game_around) << "the top and bottom 60 rows keep what the screen showed";
    expect_closed();
  }
}

TEST_F(Instructions, PanelHoldsThePicturesTheRuleAndSevenLines)
{
  ticking_clock clock;
  show_instructions();

  const int mask = makecol(255, 0, 255);
  const int dim = makecol(44, 111, 44), grey = makecol(111, 133, 111);
  bool emblem_has_mask = false, heading_has_mask = false;
  for (int y = 0; y < 50; y++)
    for (int x = 0; x < 56; x++)
      emblem_has_mask |= getpixel(art_sheet, 620 + x, 355 + y) == mask;
  for (int y = 0; y < 26; y++)
    for (int x = 0; x < 163; x++)
      heading_has_mask |= getpixel(art_sheet, 565 + x, 425 + y) == mask;
  ASSERT_TRUE(emblem_has_mask && heading_has_mask) << "the art must show whether its copy is masked";

  // The seven lines' texts, fonts, places and colours are the table's.
  FONT *const faces[] = {font_large, font_small, font};  // in the order of info_font
  BITMAP *expected = create_bitmap(480, 240);
  clear_to_color(expected, colour_of(INFO_GROUND_RGB));
  masked_blit(art_sheet, expected, 620, 355, 50, 10, 56, 50);
  masked_blit(art_sheet, expected, 565, 425, 160, 25, 163, 26);
  line(expected, 100, 50, 430, 50, dim);
  for (const info_line &l : INFO_LINES)
    textprintf_centre_ex(expected, faces[l.face], 240, l.y, colour_of(l.colour), -1, "%s", l.text);

  // Band by band, so a fault names its part of the panel: the pictures and the rule above
  // the first line, then each line down to the next one's top.
  std::vector<int> band_tops = {0};
  for (const info_line &l : INFO_LINES)
    band_tops.push_back(l.y);
  band_tops.push_back(240);
  for (size_t b = 0; b + 1 < band_tops.size(); b++) {
    int h = band_tops[b + 1] - band_tops[b];
    EXPECT_EQ(first_difference(info_panel, 0, band_tops[b], expected, 0, band_tops[b], 480, h), "")
        << (b == 0 ? std::string("emblem, heading and rule") : "line " + std::to_string(b));
  }
  destroy_bitmap(expected);

  // The third line is read like its neighbours: in their light grey-green, not in black.
  int grey_pixels = 0, other = 0;
  for (int y = INFO_LINES[2].y; y < INFO_LINES[3].y; y++) {
    for (int x = 0; x < 480; x++) {
      int c = getpixel(info_panel, x, y);
      grey_pixels += c == grey;
      other += c != grey && c != colour_of(INFO_GROUND_RGB);
    }
  }
  EXPECT_GT(grey_pixels, 100);
  EXPECT_EQ(other, 0);
}

// Lengths of the runs of one colour along the rows of a band, or along its columns.
std::vector<int> runs_of(BITMAP *bmp, int top, int height, int colour, bool along_rows)
{
  std::vector<int> runs;
  int outer = along_rows ? height : bmp->w, inner = along_rows ? bmp->w : height;
  for (int a = 0; a < outer; a++) {
    int run = 0;
    for (int b = 0; b <= inner; b++) {
      bool ink = b < inner && getpixel(bmp, along_rows ? b : a, top + (along_rows ? a : b)) == colour;
      if (ink) {
        run++;
      } else if (run > 0) {
        runs.push_back(run);
        run = 0;
      }
    }
  }
  return runs;
}

int median(std::vector<int> v)
{
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Lines 2 to 4 are the body of the text: their strokes must be two pixels thick across and
// down, not the hairlines of a tiny font.
TEST_F(Instructions, BodyLinesAreDrawnWithFullStrokes)
{
  ticking_clock clock;
  show_instructions();
  const int grey = makecol(111, 133, 111);
  const int tops[] = {INFO_LINES[1].y, INFO_LINES[2].y, INFO_LINES[3].y};
  for (int top : tops) {
    SCOPED_TRACE("line at y " + std::to_string(top));
    std::vector<int> across = runs_of(info_panel, top, 22, grey, true);
    std::vector<int> down = runs_of(info_panel, top, 22, grey, false);
    ASSERT_FALSE(across.empty());
    EXPECT_GE(median(across), 2) << "stem width";
    EXPECT_GE(median(down), 2) << "bar thickness";
  }
}

class InstructionsPace : public headless_game {
protected:
  void load_art() override
  {
    use_plain_assets();
  }
};

TEST_F(InstructionsPace, TheInstructionsOpenAndCloseAtTheClocksPace)
{
  simulated_timer timer;
  on_rest = [](int n) {
    if (n == 1)
      mouse_b = 0;
  };
  set_mouse(button_centre(ITEM_INSTRUCTIONS), 1);
  unstick guard(0);
  show_instructions();
  EXPECT_EQ(timer.elapsed_ms() / MS_PER_TICK, OPEN_STEPS * OPEN_STEP_TICKS + CLOSE_STEPS * CLOSE_STEP_TICKS);
}

}  // namespace
