// The instructions screen: a panel that opens over the game while a mouse button is held.
#pragma once

#include "shell/colour.h"
#include "shell/resources.h"

// The panel is as wide as the window and covers window rows INFO_TOP to INFO_BOTTOM - 1.
constexpr int INFO_TOP = 60;
constexpr int INFO_HEIGHT = INFO_PANEL_H;
constexpr int INFO_BOTTOM = INFO_TOP + INFO_HEIGHT;
// It opens from, and closes back to, the line between its rows INFO_MIDDLE - 1 and INFO_MIDDLE.
constexpr int INFO_MIDDLE = INFO_HEIGHT / 2;

// Opening: OPEN_STEPS steps, each after a wait of OPEN_STEP_TICKS ticks, show panel rows n to
// INFO_HEIGHT - 1 - n, n going evenly from INFO_MIDDLE at the first step (nothing shown, but
// the wait all the same) down to 0 at the last (the whole panel). At INFO_MIDDLE + 1 steps,
// each shows one row more at each edge.
constexpr int OPEN_STEPS = INFO_MIDDLE + 1;
constexpr int OPEN_STEP_TICKS = 1;
static_assert(OPEN_STEPS >= 2, "the first step shows nothing, the last the whole panel");
// Closing: step j puts the game back on CLOSE_ROWS more rows at each edge of the panel, every
// CLOSE_STEP_TICKS ticks, until the two edges have met at the middle.
constexpr int CLOSE_ROWS = 2;
constexpr int CLOSE_STEPS = (INFO_MIDDLE + CLOSE_ROWS - 1) / CLOSE_ROWS + 1;
constexpr int CLOSE_STEP_TICKS = 3;

constexpr rgb_colour INFO_GROUND_RGB = {22, 44, 22};
constexpr rgb_colour INFO_RULE_RGB = {44, 111, 44};    // the rule, the first line and the credits
constexpr rgb_colour INFO_BODY_RGB = {111, 133, 111};  // the paragraph, lines 2 to 4

// The rule under the heading, on the panel: row 50 from x 100 to x 430.
constexpr int INFO_RULE_LEFT = 100;
constexpr int INFO_RULE_RIGHT = 430;
constexpr int INFO_RULE_Y = 50;

// The fonts of the panel's text.
enum info_font {
  INFO_FONT_LARGE,     // font_large
  INFO_FONT_SMALL,     // font_small
  INFO_FONT_BUILT_IN,  // the library's own font, which has the credits' ź, ę and ń
};

// One line of the panel's text, centred on INFO_CENTRE_X with y its top, on a transparent
// ground. The text is drawn as it stands, byte for byte (UTF-8).
struct info_line {
  info_font face;
  int y;
  rgb_colour colour;
  const char *text;
};

constexpr int INFO_CENTRE_X = SCREEN_W_PX / 2;

// Lines 2 to 4 are one paragraph and share one colour: the third line is read like the
// others, not drawn in black, which the dark panel would swallow. Line 6 ends in a blank and
// line 7 starts with one; both count in the centring.
constexpr info_line INFO_LINES[] = {
    {INFO_FONT_LARGE, 70, INFO_RULE_RGB, "Gra logiczna, 3 poziomy trudności."},
    {INFO_FONT_SMALL, 100, INFO_BODY_RGB, "Zabawa polega na ułozeniu elementów według wzoru"},
    {INFO_FONT_SMALL, 122, INFO_BODY_RGB, "widocznego z jej lewej strony. Ostatni element"},
    {INFO_FONT_SMALL, 144, INFO_BODY_RGB, "każdego poziomu wstawiany jest automatyczne."},
    {INFO_FONT_BUILT_IN, 179, INFO_RULE_RGB, "Gra napisana w C++ i Allegro 4.4"},
    {INFO_FONT_BUILT_IN, 194, INFO_RULE_RGB, "Grafika i dźwięki tworzone przez program gry, "},
    {INFO_FONT_BUILT_IN, 209, INFO_RULE_RGB, " czcionki oparte na DejaVu  (wersja 1.0)"},
};

// Composes the panel, opens it from the centre line, keeps it while any button is held and
// closes the game screen back over it. Shows its rows straight on the window (present_rows);
// buffer is only read.
void show_instructions();  // reads art_sheet, fonts, buffer, ticks, mouse_b; writes info_panel, screen, ticks
