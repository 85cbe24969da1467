// The game's sound samples, synthesised and written as 16-bit PCM mono WAV: one routine each,
// which main.cpp calls for the sample's row of DATA_FILES.
#pragma once

constexpr int SAMPLE_RATE = 22050;

bool write_tile_click(const char *path);    // s3.wav: a short wooden click
bool write_done_chime(const char *path);    // s5.wav: a bright rising chime
bool write_sweep_whoosh(const char *path);  // s7.wav: a whoosh of filtered noise
