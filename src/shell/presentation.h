// What the window shows. The holds and the animations present the whole buffer at each of
// their steps; the frame loop presents a frame only when the buffer differs from what the
// window shows, at most once per tick of the clock. Whatever is drawn on the buffer reaches
// the window by one of the two: no drawing routine has anything else to do.
#pragma once

// Copies the whole buffer to the window: every pass of a hold and every step of an animation.
void present();  // reads buffer; writes screen
// The frame's last step. Presents when something other than the frame loop has shown the
// window since the frame loop last did (an animation, a hold, the instructions), and
// otherwise when the buffer differs from what the frame loop last presented. That comparison
// is made once per tick of uptime_ticks at most, so a change made later in a tick waits for
// the first frame of the next one.
void present_frame();  // reads buffer, shown_frame, uptime_ticks; writes screen, shown_frame
// Before a wait: presents a change that the tick's limit held back, so that the window shows
// the latest frame for as long as the game waits.
void show_held_back_frame();
// Something has drawn straight on the window (the instructions): the next frame presents.
void window_may_differ();
// How many presentations the holds and the animations have made so far; the frame loop's own
// are not counted. The input module tells by it that the frame loop was busy, also from the
// library's input context.
long animation_presentations();
