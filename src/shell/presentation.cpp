// The presentations of the holds and the animations, the frame loop's presentation of a
// changed buffer, and the rows the instructions show.
#include "shell/presentation.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include "shell/clock.h"
#include "shell/resources.h"

static BITMAP *shown_frame = nullptr;  // the buffer as the frame loop last presented it; made at the first frame
static bool frame_shown = false;       // the window shows what shown_frame holds
// Presentations by holds and animations; the input context reads it as a press comes.
static std::atomic<long> step_presentations{0};
static std::int32_t presented_at = 0;  // ticks at the last copy to the window
static bool shown_again = true;        // the window has been shown it again once quiet

// A pointer that the library draws itself must be off the window while a copy lands; with
// the window system's pointer this does nothing.
static void copy_to_window(BITMAP *from, int from_y, int window_y, int rows)
{
  scare_mouse();
  blit(from, screen, 0, from_y, 0, window_y, SCREEN_W_PX, rows);
  unscare_mouse();
  presented_at = ticks.load();
  shown_again = false;
}

void present()
{
  copy_to_window(buffer, 0, 0, SCREEN_H_PX);
  frame_shown = false;
  step_presentations.fetch_add(1);
}

void present_rows(BITMAP *from, int from_y, int window_y, int rows)
{
  copy_to_window(from, from_y, window_y, rows);
  frame_shown = false;
}

// Both are memory bitmaps of one depth, so their rows compare byte for byte. The whole
// buffer, in every frame: whatever drew on it, a routine of the library or a write into its
// rows, the frame sees the change, and no drawing routine has anything to say or remember.
static bool buffer_differs_from_window()
{
  std::size_t bytes = (bitmap_color_depth(buffer) + 7) / 8;
  for (int y = 0; y < SCREEN_H_PX; y++) {
    if (std::memcmp(buffer->line[y], shown_frame->line[y], SCREEN_W_PX * bytes) != 0)
      return true;
  }
  return false;
}

// GNOME's compositor on X11 (mutter) reads the window for its picture on one connection to
// the server and clears the window's damage on another, after the read: what the game
// presents in between is cleared unread and never reported, and the screen keeps the picture
// before it until the window changes again. A burst of presentations (a hold, the frame after
// an animation) often ends there. So once the window has been quiet for a moment, with the
// compositor's read long done, the frame loop shows it again what it shows, once.
static void show_again_once_quiet()
{
  if (shown_again || ticks.load() - presented_at < QUIET_TICKS)
    return;
  copy_to_window(shown_frame, 0, 0, SCREEN_H_PX);
  shown_again = true;
}

// A solved board's pulse shows its step through two holds: its frame ends with a
// presentation all the same, which sets the pulse's pace. Every frame that changed the
// buffer presents at once, so the window never lags the game: a wait, or the instructions
// opening over the game, shows the frame as the game last presented it.
void present_frame()
{
  if (!shown_frame)
    shown_frame = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
  if (frame_shown && shown_frame && !buffer_differs_from_window())
    return show_again_once_quiet();
  copy_to_window(buffer, 0, 0, SCREEN_H_PX);
  if (shown_frame)
    blit(buffer, shown_frame, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
  frame_shown = shown_frame != nullptr;
}

long animation_presentations()
{
  return step_presentations.load();
}

void release_presentation()
{
  if (shown_frame)
    destroy_bitmap(shown_frame);
  shown_frame = nullptr;
  frame_shown = false;
}
