// The frame's presentation: only of a changed buffer, and at most once per tick.
#include "shell/presentation.h"

#include <allegro.h>

#include <cstdint>
#include <cstring>

#include "screens/art_regions.h"
#include "shell/clock.h"
#include "shell/resources.h"

struct area_rect {
  int x, y, w, h;
};

// The move count is centred on x 75; even the widest count ends left of the board at x 150.
constexpr int COUNTER_ROOM_W = 150;
// The ground under the count reaches row 248; the menu's own drawings start one row lower.
constexpr int MENU_AREA_Y = COUNTER_Y + COUNTER_H;

constexpr area_rect FRAME_AREAS[FRAME_AREA_COUNT] = {
  {TRACK_LEFT, TRACK_TOP, TRACK_RIGHT - TRACK_LEFT + 1, TRACK_BOTTOM - TRACK_TOP + 1},
  {0, 0, PANEL_TOP_W, BACKDROP_Y + PANEL_TOP_H},
  {PULSE_LEFT, PULSE_TOP, PULSE_RIGHT - PULSE_LEFT + 1, PULSE_BOTTOM - PULSE_TOP + 1},
  {0, COUNTER_Y, COUNTER_ROOM_W, COUNTER_H},
  {0, MENU_AREA_Y, MENU_W, MENU_Y + MENU_H - MENU_AREA_Y},
};

static bool noted[FRAME_AREA_COUNT];       // shown_areas holds the window's pixels of the area
static bool window_stale = false;          // the window may show something other than the buffer
static bool change_held_back = false;      // a frame's change waits for the next tick
static std::int32_t last_frame_tick = -1;  // uptime_ticks at the frame loop's latest presentation

static int bytes_per_pixel()
{
  return (bitmap_color_depth(buffer) + 7) / 8;
}

// Both are memory bitmaps of one depth, so their rows can be compared byte for byte.
static bool area_changed(const area_rect &a)
{
  int from = a.x * bytes_per_pixel();
  int bytes = a.w * bytes_per_pixel();
  for (int y = a.y; y < a.y + a.h; y++) {
    if (std::memcmp(buffer->line[y] + from, shown_areas->line[y] + from, bytes) != 0)
      return true;
  }
  return false;
}

static bool window_lags_buffer()
{
  if (window_stale)
    return true;
  for (int i = 0; i < FRAME_AREA_COUNT; i++) {
    if (noted[i] && area_changed(FRAME_AREAS[i]))
      return true;
  }
  return false;
}

// Until the area is first drawn after a presentation, the buffer there is what the window shows.
void note_frame_area(frame_area area)
{
  if (noted[area])
    return;
  const area_rect &a = FRAME_AREAS[area];
  blit(buffer, shown_areas, a.x, a.y, a.x, a.y, a.w, a.h);
  noted[area] = true;
}

void window_may_differ()
{
  window_stale = true;
}

void present()
{
  // A pointer that the library draws itself must be off the window while the copy lands;
  // with the window system's pointer this does nothing.
  scare_mouse();
  blit(buffer, screen, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
  unscare_mouse();
  for (bool &n : noted)
    n = false;
  window_stale = false;
  change_held_back = false;
}

static void present_now()
{
  last_frame_tick = uptime_ticks.load();
  present();
}

void present_frame()
{
  if (!window_lags_buffer())
    return;
  // Frames come about once a millisecond; no display shows more than one picture a tick.
  if (uptime_ticks.load() == last_frame_tick) {
    change_held_back = true;
    return;
  }
  present_now();
}

void show_held_back_frame()
{
  if (change_held_back)
    present_now();
}
