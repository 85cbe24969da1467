// The mouse snapshot, the latches for presses too short for a frame's look, Escape, the
// close request and the waits.
#include "shell/input.h"

#include <allegro.h>

#include "desktop/quit_signals.h"
#include "shell/clock.h"
#include "shell/presentation.h"

int last_mouse_x = 0;
int last_mouse_y = 0;
int last_mouse_b = 0;
std::atomic<int> close_requested{0};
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
static bool tap_in_snapshot = false;        // the snapshot shows a press that came and went before it

constexpr int BUTTON_DOWN_FLAGS[3] = {MOUSE_FLAG_LEFT_DOWN, MOUSE_FLAG_RIGHT_DOWN, MOUSE_FLAG_MIDDLE_DOWN};

void on_close_button()
{
  close_requested.store(1);
}
END_OF_FUNCTION(on_close_button)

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

void install_input_handlers()
{
  mouse_callback = on_mouse_event;
  keyboard_lowlevel_callback = on_key_event;
}

// The frame's look at the latched press, with held the live mouse_b read just before: a
// press not looked at yet whose buttons are all up again is a tap. Returns its buttons and
// writes its position, or returns 0.
static int take_tap(int held, int &x, int &y)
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

// After the frame's snapshot: the buttons it saw down, in the live state or in the snapshot.
static void note_buttons_seen(int seen)
{
  // A latch always comes before the release of its press; a button let go with no latch seen
  // was set without the library's input context, and nothing is owed for it.
  seen_before_latched &= seen;
  seen_before_latched |= seen & ~buttons_seen & ~latched_this_frame;
  buttons_seen = seen;
}

// A press that came and went since the last frame shows in this one, where it was made, as
// if it were still down; the next frame sees the button up.
static bool read_tap()
{
  int held = mouse_b;
  int x = 0, y = 0;
  int buttons = take_tap(held, x, y);
  if (buttons == 0)
    return false;
  last_mouse_x = x;
  last_mouse_y = y;
  last_mouse_b = buttons;
  note_buttons_seen(held);
  return true;
}

void read_mouse()
{
  tap_in_snapshot = read_tap();
  if (tap_in_snapshot)
    return;
  // The three are read again for the copy: they are separate reads, not one snapshot.
  if (mouse_x != last_mouse_x || mouse_y != last_mouse_y || mouse_b != last_mouse_b) {
    last_mouse_x = mouse_x;
    last_mouse_y = mouse_y;
    last_mouse_b = mouse_b;
  }
  note_buttons_seen(last_mouse_b);
}

bool left_click()
{
  return last_mouse_b == 1;
}

bool escape_pressed()
{
  return key[KEY_ESC] || escape_tapped.load() != 0;
}

// Lets the mouse state move on inside a wait, on platforms where it has to be polled. Polling
// where it is not needed would switch the library into polling mode for good.
static void refresh_mouse()
{
  if (mouse_needs_poll())
    poll_mouse();
}

// A millisecond's sleep between two looks: the wait still ends within about a millisecond
// of its condition, and leaves the processor to others meanwhile. A signal ends the game.
static void pause_in_wait()
{
  refresh_mouse();
  rest(1);
  leave_if_signalled();
}

// A wait for a mouse button ends the game at once on a signal or the close button: the
// player may hold the button for as long as they like.
static void pause_in_button_wait()
{
  pause_in_wait();
  if (close_requested.load() != 0)
    leave_game();
}

void wait_for_press()
{
  // A tap is over before its frame begins; waiting for the next press would stall on it.
  if (tap_in_snapshot)
    return;
  if (mouse_b == 0)
    show_held_back_frame();
  while (mouse_b == 0)
    pause_in_button_wait();
}

void wait_for_release()
{
  if (mouse_b != 0)
    show_held_back_frame();
  while (mouse_b != 0)
    pause_in_button_wait();
}

void wait_for_ticks(int count)
{
  while (ticks.load() < count) {
    rest(1);
    leave_if_signalled();
  }
}
