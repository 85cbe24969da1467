// The instructions screen: a panel that opens over the game while a mouse button is held.
#pragma once

constexpr int INFO_TOP = 60;        // window row of the panel's first row
constexpr int INFO_HEIGHT = 240;
constexpr int OPEN_STEPS = 121;     // one per clock tick
constexpr int CLOSE_STEPS = 61;     // one per three clock ticks
// The rule under the heading, on the panel: row 50 from x 100 to x 430.
constexpr int INFO_RULE_LEFT = 100;
constexpr int INFO_RULE_RIGHT = 430;
constexpr int INFO_RULE_Y = 50;

// Composes the panel, opens it from the centre line, keeps it while any button is held and
// closes the game screen back over it. Draws straight to screen; buffer is only read.
void show_instructions();  // reads art_sheet, fonts, buffer, ticks, mouse_b; writes info_panel, screen, ticks
