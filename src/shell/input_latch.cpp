// Latches for presses too short for the frame's look at the live input state.
#include "shell/input_latch.h"

#include <allegro.h>

std::atomic<std::uint64_t> latched_press{0};
std::atomic<int> escape_tapped{0};

static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "the input context must never wait for a lock");

// Written by the input context only.
static std::uint16_t press_serial = 0;
// Main thread only: what the frames have looked at so far.
static std::uint16_t serial_looked_at = 0;  // the latest latched press a frame has looked at
static int buttons_seen = 0;                // down in the previous frame's look
static int seen_before_latched = 0;         // went down in a frame's look before their press was latched
static int latched_this_frame = 0;          // buttons pressed by the press this frame looked at

constexpr int BUTTON_DOWN_FLAGS[3] = {MOUSE_FLAG_LEFT_DOWN, MOUSE_FLAG_RIGHT_DOWN, MOUSE_FLAG_MIDDLE_DOWN};

// The library has already stored the new position and buttons when it calls this. The whole
// press goes into one word, so that the main thread never sees half of one.
void on_mouse_event(int flags)
{
  int pressed = 0;
  for (int i = 0; i < 3; i++) {
    if (flags & BUTTON_DOWN_FLAGS[i])
      pressed |= 1 << i;
  }
  if (pressed == 0)
    return;
  press_serial++;
  std::uint64_t press = static_cast<std::uint16_t>(mouse_x) |
                        static_cast<std::uint64_t>(static_cast<std::uint16_t>(mouse_y)) << 16 |
                        static_cast<std::uint64_t>(mouse_b & 0xFF) << 32 |
                        static_cast<std::uint64_t>(pressed) << 40 | static_cast<std::uint64_t>(press_serial) << 48;
  latched_press.store(press);
}
END_OF_FUNCTION(on_mouse_event)

void on_key_event(int scancode)
{
  if (scancode == KEY_ESC)
    escape_tapped.store(1);
}
END_OF_FUNCTION(on_key_event)

void install_input_latches()
{
  mouse_callback = on_mouse_event;
  keyboard_lowlevel_callback = on_key_event;
}

int take_tap(int held, int &x, int &y)
{
  std::uint64_t press = latched_press.load();
  auto serial = static_cast<std::uint16_t>(press >> 48);
  int pressed = static_cast<int>(press >> 40 & 0xFF);
  latched_this_frame = 0;
  if (serial == serial_looked_at)
    return 0;
  // The library stores mouse_b a moment before it latches the press, so a frame can see a
  // press live before its latch exists: that press has been acted on and is no tap.
  bool acted_on = serial == static_cast<std::uint16_t>(serial_looked_at + 1) && (pressed & seen_before_latched);
  serial_looked_at = serial;
  seen_before_latched = 0;
  latched_this_frame = pressed;
  if (acted_on || (held & pressed) != 0)
    return 0;
  x = static_cast<std::int16_t>(press & 0xFFFF);
  y = static_cast<std::int16_t>(press >> 16 & 0xFFFF);
  return static_cast<int>(press >> 32 & 0xFF);
}

void note_buttons_seen(int seen)
{
  // A latch always comes before the release of its press; a button let go with no latch seen
  // was set without the library's input context, and nothing is owed for it.
  seen_before_latched &= seen;
  seen_before_latched |= seen & ~buttons_seen & ~latched_this_frame;
  buttons_seen = seen;
}

bool escape_pressed()
{
  return key[KEY_ESC] || escape_tapped.load() != 0;
}
