// Start-up, the tick clock, the hold loops that present the back buffer, and shut-down.
#pragma once
#include <allegro.h>
#include <atomic>
#include <cstdint>

constexpr int SCREEN_W_PX = 480;
constexpr int SCREEN_H_PX = 360;
constexpr int TICKS_PER_SECOND = 200;
constexpr int HOLD_LONG_BOUND = 99;   // a long hold ends once ticks passes this
constexpr int HOLD_SHORT_BOUND = 2;

extern BITMAP *buffer;         // 480 x 360 back buffer, everything is drawn here; startup
extern BITMAP *panel_save;     // 480 x 360, top-left 130 x 110 holds the clean panel top; board_screen
extern BITMAP *info_panel;     // 480 x 240, the instructions panel is composed here; instructions
extern BITMAP *shown_areas;    // 480 x 360, the window's pixels where a frame drew since the last presentation; presentation
extern BITMAP *art_sheet;      // cgr.png, every picture of the game; startup
extern BITMAP *insert_strip;   // ost.png, the frames of the last tile's insertion; startup
extern FONT *font_large;       // F16.pcx: the move count, the first instructions line
extern FONT *font_small;       // c10.pcx: instructions lines 2 to 4
extern SAMPLE *snd_tile;       // s3.wav: a tile is dealt or slides
extern SAMPLE *snd_done;       // s5.wav: the puzzle is completed
extern SAMPLE *snd_sweep;      // s7.wav: the old board is swept away
extern std::atomic<std::int32_t> ticks;  // 1/200 s periods, plus the holds' own passes; reset by each user
extern std::atomic<std::int32_t> uptime_ticks;  // 1/200 s periods since the clock started; on_tick only, never reset
extern std::atomic<int> close_requested; // 0, becomes 1 when the window's close button is clicked; never reset

// Brings up the library, the window, sound, the clock and every resource. When the window
// or a resource cannot be had, prints one line naming it and exits with status 1.
void init_game();   // writes every variable above
void on_tick();             // timer context: ticks + 1, uptime_ticks + 1
void on_close_button();     // window context: close_requested = 1
void present();             // copies the whole buffer to screen
// The holds and the waits end the game from inside (leave_game) once a signal has come.
void hold_long();           // presents until ticks passes 99 (at most 100 presentations)
void hold_short();          // presents until ticks passes 2 (at most 3 presentations)
// The game's waits. Each reads the live state afresh at every test: the library's input
// handling and the timer change it from outside the main thread. Between two tests a wait
// sleeps for a millisecond. The waits for the button first show a frame held back, and end
// the game on a click of the close button.
void wait_for_press();          // until mouse_b shows any button down
void wait_for_release();        // until mouse_b is 0
void wait_for_ticks(int count); // until ticks reaches count
void shut_down();           // releases every resource in order, then closes the library
