// The library's live mouse state as the headless tests set it, in place of its input context.
#pragma once

#include <atomic>
#include <thread>

#include "puzzle/hit_regions.h"

// A place over nothing that reacts: the strip above the side panel.
constexpr window_point NOWHERE = {5, 5};

// The middle of cell k of the level in play: where a click on it lands.
window_point cell_centre(int k);

// Sets the library's live mouse state.
void set_mouse(int x, int y, int buttons);
void set_mouse(window_point at, int buttons);
// Sets it as the library's input context does: the state first, then on_mouse_event with the
// buttons that went down.
void library_mouse(int x, int y, int buttons);

// A button that is let go as soon as the frame's snapshot has seen it: for waits inside a frame.
class release_after_snapshot {
public:
  explicit release_after_snapshot(int buttons);
  ~release_after_snapshot();

private:
  std::thread thread_;
  std::atomic<bool> stop_{false};
};
