// The sound card: the sound library kept from printing, and one line when there is none.
#pragma once

// Before install_sound: the ALSA library's own error lines (a missing card, a missing
// sequencer) are dropped instead of printed on stderr.
void quiet_sound_library();
// After start-up: one line when no digital sound driver could be had; the game then plays silently.
void report_missing_sound_card();  // reads digi_driver
