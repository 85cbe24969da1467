// The presentations of the holds and the animations, and the frame loop's presentation of a
// changed buffer.
#include "shell/presentation.h"

#include <allegro.h>

#include <atomic>
#include <cstdint>
#include <cstring>

#include "shell/clock.h"
#include "shell/resources.h"

static bool frame_shown = false;          // the window shows what shown_frame holds
static std::int32_t last_look_tick = -1;  // uptime_ticks when the frame loop last compared or presented
// Presentations by holds and animations; the input context reads it as a press comes.
static std::atomic<long> step_presentations{0};

static void copy_buffer_to_window()
{
  // A pointer that the library draws itself must be off the window while the copy lands;
  // with the window system's pointer this does nothing.
  scare_mouse();
  blit(buffer, screen, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
  unscare_mouse();
}

void present()
{
  copy_buffer_to_window();
  frame_shown = false;
  step_presentations.fetch_add(1);
}

// Both are memory bitmaps of one depth, so their rows compare byte for byte. Comparing the
// whole buffer costs about as much as a tenth of one presentation to the window.
static bool buffer_differs_from_window()
{
  int row_bytes = SCREEN_W_PX * ((bitmap_color_depth(buffer) + 7) / 8);
  for (int y = 0; y < SCREEN_H_PX; y++) {
    if (std::memcmp(buffer->line[y], shown_frame->line[y], row_bytes) != 0)
      return true;
  }
  return false;
}

static void present_the_frame()
{
  copy_buffer_to_window();
  blit(buffer, shown_frame, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
  frame_shown = true;
  last_look_tick = uptime_ticks.load();
}

void present_frame()
{
  // A solved board's pulse shows its step through two holds: its frame ends with a
  // presentation all the same, which sets the pulse's pace.
  if (!frame_shown) {
    present_the_frame();
    return;
  }
  // Frames come about once a millisecond; no display shows more than one picture a tick.
  std::int32_t now = uptime_ticks.load();
  if (now == last_look_tick)
    return;
  last_look_tick = now;
  if (buffer_differs_from_window())
    present_the_frame();
}

void show_held_back_frame()
{
  if (frame_shown && buffer_differs_from_window())
    present_the_frame();
}

void window_may_differ()
{
  frame_shown = false;
}

long animation_presentations()
{
  return step_presentations.load();
}
