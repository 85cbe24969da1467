// What the window shows. The holds and the animations present the whole buffer at each of
// their steps; the frame loop presents a frame that changed the buffer; the instructions show
// rows of their own. No other routine draws on the window, so the window always shows what
// the game last presented, and whatever is drawn on the buffer reaches it by one of these:
// no drawing routine has anything else to do.
#pragma once
#include <allegro.h>

// Copies the whole buffer to the window: every pass of a hold and every step of an animation.
void present();  // reads buffer; writes screen
// The frame's last step. Presents when something other than the frame loop has shown the
// window since the frame loop last did (an animation, a hold, the instructions), and
// otherwise when the buffer differs anywhere from what the frame loop last presented.
// Once the window has been left alone for QUIET_TICKS, one frame that presents nothing new
// shows the window again what the frame loop last presented (see presentation.cpp).
void present_frame();  // reads buffer; writes screen
constexpr int QUIET_TICKS = 20;
// Copies rows of `from`, as wide as the window, straight to the window: `rows` rows from row
// from_y to row window_y on. The frame after it presents in any case.
void present_rows(BITMAP *from, int from_y, int window_y, int rows);  // writes screen
// How many presentations the holds and the animations have made so far; the frame loop's own
// are not counted. The input module tells by it that the frame loop was busy, also from the
// library's input context.
long animation_presentations();
// Gives back the copy of what the frame loop last presented; the next frame presents in any
// case. At shut-down, and wherever the window no longer shows what the game presented.
void release_presentation();
