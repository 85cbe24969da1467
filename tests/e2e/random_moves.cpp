#include "random_moves.h"

#include "screen_model.h"

// The moves that meet the window manager come most often: a button let go while the window
// was away is what the game has the least chance to learn of.
const RandomMoves::player_move RandomMoves::MOVES[] = {
    {"tap", 10, &RandomMoves::tap},
    {"click", 8, &RandomMoves::click},
    {"hold", 6, &RandomMoves::hold},
    {"burst", 8, &RandomMoves::burst},
    {"minimised while held", 30, &RandomMoves::minimised_while_held},
    {"minimised while free", 10, &RandomMoves::minimised_while_free},
    {"quick cycles", 18, &RandomMoves::quick_cycles},
    {"out while held", 10, &RandomMoves::out_while_held},
};

void RandomMoves::TearDown()
{
  if (held && s.dpy)
    release_button(s.dpy, 1);
  end_session(s);
  stop_window_manager(wm);
}

void RandomMoves::random_move()
{
  int total = 0;
  for (const player_move &move : MOVES)
    total += move.weight;
  int pick = between(1, total);
  const player_move *move = MOVES;
  while (pick > move->weight) {
    pick -= move->weight;
    move++;
  }
  account += std::string(account.empty() ? "" : "; ") + move->name + ":";
  (this->*move->play)();
}

int RandomMoves::between(int lo, int hi)
{
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

bool RandomMoves::chance(int percent)
{
  return between(1, 100) <= percent;
}

target_kind RandomMoves::any_target()
{
  int total = 0;
  for (int weight : TARGET_WEIGHTS)
    total += weight;
  int pick = between(1, total);
  int kind = 0;
  while (pick > TARGET_WEIGHTS[kind]) {
    pick -= TARGET_WEIGHTS[kind];
    kind++;
  }
  return static_cast<target_kind>(kind);
}

// A step of the move under way: after the move's name, or after the step before.
void RandomMoves::note(const std::string &step)
{
  account += (account.empty() || account.back() == ':' ? " " : ", ") + step;
}

// The pointer to a point of the target, away from its edges; outside is beside or below the
// window, where a task bar or another program would be.
void RandomMoves::go(target_kind target)
{
  int x = 0, y = 0;
  std::string what;
  if (target == ON_CELL) {
    int cell = between(1, cells_of(1));
    x = cell_centre_x(1, cell) + between(-CELL_REACH, CELL_REACH);
    y = cell_centre_y(1, cell) + between(-CELL_REACH, CELL_REACH);
    what = "cell " + std::to_string(cell);
  } else if (target == ON_INSTRUCTIONS || target == ON_NEW_GAME) {
    window_point centre = target == ON_INSTRUCTIONS ? INSTRUCTIONS_BUTTON : NEW_GAME_BUTTON;
    x = centre.x + between(-40, 40);
    y = centre.y + between(-6, 6);
    what = target == ON_INSTRUCTIONS ? "Instrukcja" : "Nowa gra";
  } else if (target == ON_STRIP) {
    x = between(150, WINDOW_W - 10);
    y = between(1, 4);
    what = "strip";
  } else if (chance(70)) {
    x = between(WINDOW_W + 20, 1000);
    y = between(20, 740);
    what = "outside";
  } else {
    x = between(20, 1000);
    y = between(WINDOW_H + 20, 740);
    what = "outside";
  }
  move_pointer(s.dpy, x, y);
  outside = target == OUTSIDE;
  note(what + " (" + std::to_string(x) + "," + std::to_string(y) + ")");
}

void RandomMoves::wait_ms(int lo, int hi)
{
  int ms = between(lo, hi);
  sleep_s(ms / 1000.0);
  note(std::to_string(ms) + " ms");
}

void RandomMoves::wait_ms(const int (&range)[2])
{
  wait_ms(range[0], range[1]);
}

void RandomMoves::down()
{
  press_button(s.dpy, 1);
  held = true;
  note("down");
}

void RandomMoves::up()
{
  release_button(s.dpy, 1);
  held = false;
  note("up");
}

void RandomMoves::minimise()
{
  minimise_window(s.dpy, s.win);
  minimised = true;
  note("minimise");
}

// As a task bar restores the window: the pointer stays where it is.
void RandomMoves::restore()
{
  restore_window(s.dpy, s.win);
  minimised = false;
  note("restore");
}

// A press and its release on any place, the button down between lo_ms and hi_ms.
void RandomMoves::press_for(int lo_ms, int hi_ms)
{
  go(any_target());
  wait_ms(AIM_MS);
  down();
  wait_ms(lo_ms, hi_ms);
  up();
}

void RandomMoves::tap()
{
  press_for(1, 10);
}

void RandomMoves::click()
{
  press_for(60, 150);
}

void RandomMoves::hold()
{
  press_for(300, 1500);
}

void RandomMoves::burst()
{
  go(any_target());
  wait_ms(AIM_MS);
  for (int n = between(3, 6); n > 0; n--) {
    down();
    wait_ms(15, 60);
    up();
    wait_ms(20, 90);
  }
}

// The button held on "Instrukcja" or a tile while the window manager minimises the window,
// and let go while the window is away, mostly with the pointer gone to where a task bar would
// be; or let go once the window is back (restored from the keyboard, say).
void RandomMoves::minimised_while_held()
{
  go(chance(70) ? ON_INSTRUCTIONS : ON_CELL);
  wait_ms(AIM_MS);
  down();
  wait_ms(50, 700);
  minimise();
  wait_ms(chance(30) ? CYCLE_GAP_MS : TO_TASK_BAR_MS);
  if (chance(75))
    go(OUTSIDE);
  if (chance(80)) {
    up();
    wait_ms(TO_TASK_BAR_MS);
    restore();
  } else {
    restore();
    wait_ms(TO_TASK_BAR_MS);
    up();
  }
}

// Minimised and restored with no button held; now and then a click while the window is away,
// and now and then the window left minimised for the next move.
void RandomMoves::minimised_while_free()
{
  if (chance(50))
    go(any_target());
  minimise();
  wait_ms(TO_TASK_BAR_MS);
  if (chance(30)) {
    down();
    wait_ms(60, 150);
    up();
  }
  if (chance(50))
    go(OUTSIDE);
  if (chance(85))
    restore();
}

// Minimised and restored two to four times a few milliseconds apart, as by a player who clicks
// a task bar's entry again and again, mostly around a press on "Instrukcja": the press before
// the first request, the release between any two or after the last, the pointer now and then
// taken out of the window between two.
void RandomMoves::quick_cycles()
{
  if (chance(75)) {
    go(chance(70) ? ON_INSTRUCTIONS : ON_CELL);
    wait_ms(AIM_MS);
    down();
    wait_ms(1, 300);
  }
  int requests = 2 * between(2, 4) - (chance(10) ? 1 : 0);
  int release_before = between(0, requests);
  int out_before = chance(40) ? between(0, requests) : -1;
  for (int step = 0; step <= requests; step++) {
    if (held && step == release_before)
      up();
    if (step == out_before)
      go(OUTSIDE);
    if (step == requests)
      break;
    if (step % 2 == 0)
      minimise();
    else
      restore();
    wait_ms(CYCLE_GAP_MS);
  }
}

// The button pressed on "Instrukcja" or a tile, the pointer taken out of the window with it
// held, and let go outside, or brought back in and let go there.
void RandomMoves::out_while_held()
{
  go(chance(50) ? ON_INSTRUCTIONS : ON_CELL);
  wait_ms(AIM_MS);
  down();
  wait_ms(30, 600);
  go(OUTSIDE);
  wait_ms(30, 600);
  if (chance(50)) {
    go(chance(50) ? ON_CELL : ON_STRIP);
    wait_ms(10, 300);
  }
  up();
}
