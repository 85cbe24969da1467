// The mouse snapshot, the latch for presses too short for a frame's look, Escape, the close
// request and the waits.
#include "shell/input.h"

#include <allegro.h>

#include <atomic>

#include "desktop/quit_signals.h"
#include "shell/clock.h"
#include "shell/presentation.h"

int last_mouse_x = 0;
int last_mouse_y = 0;
int last_mouse_b = 0;
std::atomic<int> close_requested{0};
std::atomic<std::uint64_t> latched_press{0};

static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "the input context must never wait for a lock");

// The fields of latched_press: its place, the buttons down with it, the buttons it pressed,
// a serial number, and the game's busy steps so far when it came, each cut to its width.
struct press_field {
  int shift, bits;
};
constexpr press_field PRESS_X = {0, 16};
constexpr press_field PRESS_Y = {16, 16};
constexpr press_field PRESS_BUTTONS = {32, 3};
constexpr press_field PRESS_PRESSED = {35, 3};
constexpr press_field PRESS_SERIAL = {38, 10};
constexpr press_field PRESS_BUSY = {48, 16};

static std::uint64_t field_bits(press_field f, long value)
{
  return (static_cast<std::uint64_t>(value) & ((std::uint64_t{1} << f.bits) - 1)) << f.shift;
}

static int field_of(std::uint64_t press, press_field f)
{
  return static_cast<int>(press >> f.shift & ((std::uint64_t{1} << f.bits) - 1));
}

// Written by the input context only.
static int press_serial = 0;
// Main thread only: what the frames have looked at so far.
static int serial_looked_at = 0;       // the latest latched press a frame has looked at
static int buttons_seen = 0;           // down in the previous frame's look
static int seen_before_latched = 0;    // went down in a frame's look before their press was latched
static int latched_this_frame = 0;     // buttons pressed by the press this frame looked at
static bool tap_in_snapshot = false;   // the snapshot shows a press that came and went before it
static std::atomic<long> waits_ended{0};  // waits that slept, once each as they ended

// What has kept the frame loop from looking, counted as it happens: every step an animation or
// a hold showed, and every wait that slept. The frame's own presentations are not among them.
static long busy_steps()
{
  return animation_presentations() + waits_ended.load();
}

constexpr int BUTTON_DOWN_FLAGS[3] = {MOUSE_FLAG_LEFT_DOWN, MOUSE_FLAG_RIGHT_DOWN, MOUSE_FLAG_MIDDLE_DOWN};

void on_close_button()
{
  close_requested.store(1);
}
END_OF_FUNCTION(on_close_button)

// The library has already stored the new position and buttons when it calls this. The whole
// press goes into one word, so that the main thread never sees half of one. It carries the
// game's busy steps at the moment it came: a press that a busy step followed was made while
// the frame loop was not looking.
void on_mouse_event(int flags)
{
  int pressed = 0;
  for (int i = 0; i < 3; i++) {
    if (flags & BUTTON_DOWN_FLAGS[i])
      pressed |= 1 << i;
  }
  if (pressed == 0)
    return;
  press_serial = (press_serial + 1) % (1 << PRESS_SERIAL.bits);
  latched_press.store(field_bits(PRESS_X, mouse_x) | field_bits(PRESS_Y, mouse_y) | field_bits(PRESS_BUTTONS, mouse_b) |
                      field_bits(PRESS_PRESSED, pressed) | field_bits(PRESS_SERIAL, press_serial) |
                      field_bits(PRESS_BUSY, busy_steps()));
}
END_OF_FUNCTION(on_mouse_event)

void install_input_handlers()
{
  mouse_callback = on_mouse_event;
}


// The frame's look at the latched press, with held the live mouse_b read just before: a
// press not looked at yet, made while the frame loop was looking, whose buttons are all up
// again is a tap. Returns its buttons and writes its position, or returns 0.
static int take_tap(int held, int &x, int &y)
{
  std::uint64_t press = latched_press.load();
  int serial = field_of(press, PRESS_SERIAL);
  int pressed = field_of(press, PRESS_PRESSED);
  latched_this_frame = 0;
  if (serial == serial_looked_at)
    return 0;
  // The library stores mouse_b a moment before it latches the press, so a frame can see a
  // press live before its latch exists: that press has been acted on and is no tap.
  bool acted_on = serial == (serial_looked_at + 1) % (1 << PRESS_SERIAL.bits) && (pressed & seen_before_latched);
  // A slide, a new board, the completion, the instructions, a hold or a wait came after it:
  // the game was busy, and kept nothing of what the player did meanwhile.
  bool made_while_busy = field_of(press, PRESS_BUSY) != field_of(field_bits(PRESS_BUSY, busy_steps()), PRESS_BUSY);
  serial_looked_at = serial;
  seen_before_latched = 0;
  latched_this_frame = pressed;
  if (acted_on || made_while_busy || (held & pressed) != 0)
    return 0;
  x = static_cast<std::int16_t>(field_of(press, PRESS_X));
  y = static_cast<std::int16_t>(field_of(press, PRESS_Y));
  return field_of(press, PRESS_BUTTONS);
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
  if (mouse_b == 0)
    show_held_back_frame();
  wait_until([] { return mouse_b != 0; });
}

void wait_for_release()
{
  if (mouse_b != 0)
    show_held_back_frame();
  wait_until([] { return mouse_b == 0; });
}

void wait_for_ticks(int count)
{
  wait_until([count] { return ticks.load() >= count; });
}
