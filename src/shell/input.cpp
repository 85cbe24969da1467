// The mouse snapshot, the latch for presses too short for a frame's look, Escape, the close
// request and the waits.
#include "shell/input.h"

#include <allegro.h>

#include <atomic>
#include <cstdint>

#include "desktop/quit_signals.h"
#include "shell/clock.h"
#include "shell/presentation.h"

int last_mouse_x = 0;
int last_mouse_y = 0;
int last_mouse_b = 0;
std::atomic<int> close_requested{0};

// The latest press, as the library's input context saw it come. It is written whole, so that
// the main thread never reads half of one.
struct press_record {
  std::int16_t x, y;         // where the pointer was
  std::uint16_t busy;        // the game's busy steps so far when it came, cut to 16 bits
  std::uint8_t serial;       // one more for every press, wrapping
  std::uint8_t buttons : 4;  // mouse_b with it: every button down
  std::uint8_t pressed : 4;  // the buttons that went down with it
};
static std::atomic<press_record> latest_press{press_record{}};
static_assert(std::atomic<press_record>::is_always_lock_free, "the input context must never wait for a lock");

// Main thread only: what the frames have looked at so far.
static std::uint8_t serial_looked_at = 0;  // the latest press a frame has looked at
static int buttons_seen = 0;               // down in the previous frame's look
static int seen_before_latched = 0;        // went down in a frame's look before their press was latched
static int latched_this_frame = 0;         // buttons pressed by the press this frame looked at
static bool tap_in_snapshot = false;       // the snapshot shows a press that came and went before it
static std::atomic<long> waits_ended{0};   // waits that slept, once each as they ended

// What has kept the frame loop from looking, counted as it happens: every step an animation or
// a hold showed, and every wait that slept. The frame's own presentations are not among them.
static std::uint16_t busy_steps()
{
  return static_cast<std::uint16_t>(animation_presentations() + waits_ended.load());
}

constexpr int BUTTON_DOWN_FLAGS[3] = {MOUSE_FLAG_LEFT_DOWN, MOUSE_FLAG_RIGHT_DOWN, MOUSE_FLAG_MIDDLE_DOWN};

void on_close_button()
{
  close_requested.store(1);
}
END_OF_FUNCTION(on_close_button)

// The library has already stored the new position and buttons when it calls this. A press
// carries the game's busy steps at the moment it came: one that a busy step followed was made
// while the frame loop was not looking.
void on_mouse_event(int flags)
{
  int pressed = 0;
  for (int i = 0; i < 3; i++) {
    if (flags & BUTTON_DOWN_FLAGS[i])
      pressed |= 1 << i;
  }
  if (pressed == 0)
    return;
  press_record press = latest_press.load();  // the input context is the only writer
  press.x = static_cast<std::int16_t>(mouse_x);
  press.y = static_cast<std::int16_t>(mouse_y);
  press.busy = busy_steps();
  press.serial++;
  press.buttons = mouse_b & 7;
  press.pressed = pressed;
  latest_press.store(press);
}
END_OF_FUNCTION(on_mouse_event)

void install_input_handlers()
{
  mouse_callback = on_mouse_event;
}

void forget_input()
{
  latest_press.store(press_record{});
  serial_looked_at = 0;
  buttons_seen = seen_before_latched = latched_this_frame = 0;
  tap_in_snapshot = false;
  close_requested.store(0);
}

// The frame's look at the latest press, with held the live mouse_b read just before: a press
// not looked at yet, made while the frame loop was looking, whose buttons are all up again is
// a tap. Returns it, or a press of no buttons.
static press_record take_tap(int held)
{
  press_record press = latest_press.load();
  latched_this_frame = 0;
  if (press.serial == serial_looked_at)
    return press_record{};
  // The library stores mouse_b a moment before it latches the press, so a frame can see a
  // press live before its latch exists: that press has been acted on and is no tap.
  bool next_press = press.serial == static_cast<std::uint8_t>(serial_looked_at + 1);
  bool acted_on = next_press && (press.pressed & seen_before_latched);
  // A slide, a new board, the completion, the instructions, a hold or a wait came after it:
  // the game was busy, and kept nothing of what the player did meanwhile.
  bool made_while_busy = press.busy != busy_steps();
  serial_looked_at = press.serial;
  seen_before_latched = 0;
  latched_this_frame = press.pressed;
  if (acted_on || made_while_busy || (held & press.pressed) != 0)
    return press_record{};
  return press;
}

// After the frame's snapshot: the buttons it saw down, in the live state or in the snapshot.
static void note_buttons_seen(int seen)
{
  // A press is always latched before it is released; a button let go before its press was
  // latched was set without the library's input context, and no latch will come for it: it
  // is forgotten.
  seen_before_latched &= seen;
  seen_before_latched |= seen & ~buttons_seen & ~latched_this_frame;
  buttons_seen = seen;
}

// A press that came and went since the last frame shows in this one, where it was made, as
// if it were still down; the next frame sees the button up.
static bool read_tap()
{
  int held = mouse_b;
  press_record tap = take_tap(held);
  if (tap.buttons == 0)
    return false;
  last_mouse_x = tap.x;
  last_mouse_y = tap.y;
  last_mouse_b = tap.buttons;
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

bool escape_held()
{
  return key[KEY_ESC] != 0;
}

bool close_clicked()
{
  return close_requested.load() != 0;
}

// Lets the mouse state move on inside a wait, on platforms where it has to be polled. Polling
// where it is not needed would switch the library into polling mode for good.
static void refresh_mouse()
{
  if (mouse_needs_poll())
    poll_mouse();
}

// A millisecond's sleep between two looks: the wait still ends within about a millisecond
// of its condition, and leaves the processor to others meanwhile. A signal ends the game:
// the player may hold a button for as long as they like.
static void pause_in_wait()
{
  refresh_mouse();
  rest(1);
  leave_if_signalled();
}

// Sleeps until done() holds. A wait that had to sleep is one busy step, counted as it ends,
// so that a press made while it slept shows as made while busy.
template <typename Condition> static void wait_until(Condition done)
{
  if (done())
    return;
  do
    pause_in_wait();
  while (!done());
  waits_ended.fetch_add(1);
}

void wait_for_press()
{
  // A tap is over before its frame begins; waiting for the next press would stall on it.
  if (tap_in_snapshot)
    return;
  wait_until([] { return mouse_b != 0; });
}

void wait_for_release()
{
  wait_until([] { return mouse_b == 0; });
}

void wait_for_ticks(int count)
{
  wait_until([count] { return ticks.load() >= count; });
}
