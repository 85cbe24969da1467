// The hold loops with which every animation shows a step and waits: they present the buffer
// again and again until the tick counter passes their bound.
#pragma once

constexpr int HOLD_LONG_BOUND = 99;  // a long hold ends once ticks passes this
constexpr int HOLD_SHORT_BOUND = 2;

// Each presents whatever the buffer holds, so a step is drawn first and then held. A hold
// neither sleeps nor reads input; a quit signal ends the game from inside it.
void hold_long();   // presents until ticks passes 99: at most 100 presentations, about half a second
void hold_short();  // presents until ticks passes 2: at most 3 presentations, about 15 ms
