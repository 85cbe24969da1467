// The library's live mouse state as the headless tests set it.
#include "support/test_input.h"

#include <allegro.h>

#include "puzzle/level.h"
#include "shell/input.h"

// Tests steer the mouse by writing Allegro's global mouse variables directly. library_mouse and
// the release thread act on those same globals, and the thread lets a button go while a frame is
// still running.
window_point cell_centre(int k)
{
  return {cell_x[k] + tile_size / 2, cell_y[k] + tile_size / 2};
}

void set_mouse(int x, int y, int buttons)
{
  mouse_x = x;
  mouse_y = y;
  mouse_b = buttons;
}

void set_mouse(window_point at, int buttons)
{
  set_mouse(at.x, at.y, buttons);
}

release_after_snapshot::release_after_snapshot(int buttons)
{
  thread_ = std::thread([this, buttons] {
    while (!stop_) {
      if (*static_cast<volatile int *>(&last_mouse_b) == buttons) {
        mouse_b = 0;
        return;
      }
      std::this_thread::yield();
    }
  });
}

release_after_snapshot::~release_after_snapshot()
{
  // Ends the polling if the awaited buttons never appeared; join would otherwise block forever.
  stop_ = true;
  thread_.join();
}

void library_mouse(int x, int y, int buttons)
{
  int flags = 0;
  constexpr int DOWN[3] = {MOUSE_FLAG_LEFT_DOWN, MOUSE_FLAG_RIGHT_DOWN, MOUSE_FLAG_MIDDLE_DOWN};
  for (int i = 0; i < 3; i++) {
    // Needs the old mouse_b, so it runs before set_mouse: from 1 to 3, only the right-down flag is
    // raised.
    if ((buttons & 1 << i) && !(mouse_b & 1 << i))
      flags |= DOWN[i];
  }
  set_mouse(x, y, buttons);
  on_mouse_event(flags);
}
