// WAVE samples: the chunks walked as the library's reader walks them, and the reader handed
// no more than the first sound.
#pragma once
#include <allegro.h>

#include <climits>
#include <cstddef>

// The library plays a sample at rate x pitch / 1000 Hz (play_sample's pitch, in thousandths
// of the rate), and keeps that frequency shifted left by 12 bits in an int: above INT_MAX >> 12
// Hz it overflows, the mixer's step through the sample turns negative, and it reads before
// the sample's start. The game plays its samples at 500 to 1500 thousandths; the bounds hold
// from half to twice the rate.
constexpr int SAMPLE_PITCH_MAX = 2000;
constexpr int SAMPLE_RATE_MAX = (INT_MAX >> 12) / (SAMPLE_PITCH_MAX / 1000);
// A low rate harms nothing: a voice too slow for the mixer to step on plays its first value
// until the voice is wanted for another sound. But the library takes 0 Hz for a mistake (it
// asserts a rate above 0), and at half speed the rate is divided down: 1 Hz would give 0.
constexpr int SAMPLE_RATE_MIN = 2;

// Checks the WAVE sample in bytes and decodes it; null, with data_file_reason, when it is
// refused. PCM of 8 or 16 bits, mono or stereo, at SAMPLE_RATE_MIN to SAMPLE_RATE_MAX Hz.
SAMPLE *decode_sample(const unsigned char *bytes, std::size_t size);
