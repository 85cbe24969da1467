// The game's sound samples, synthesised and written as 16-bit PCM mono WAV. The game plays
// each at a pitch of its own, named beside the routine that plays it (DEAL_PITCH and
// SWEEP_PITCH in board_screen.cpp, SLIDE_PITCH in slides.cpp, DONE_PITCH in completion.cpp),
// so each is voiced to sound right played slower or faster. Every sample starts and ends with
// a short fade, so nothing clicks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "desktop/data_files.h"
#include "draw_kit.h"
#include "synthesis.h"

static constexpr int SAMPLE_RATE = 22050;
static_assert(SAMPLE_RATE >= SAMPLE_RATE_MIN && SAMPLE_RATE <= SAMPLE_RATE_MAX, "the game takes samples at this rate");

static constexpr double PEAK = 0.85;  // headroom below full scale: no clipping when mixed

static void put_le(std::FILE *f, uint32_t v, int bytes)
{
  for (int i = 0; i < bytes; i++)
    std::fputc((v >> (8 * i)) & 0xFF, f);
}

// Scales to PEAK, applies fades of fade_in / fade_out seconds and writes a PCM WAV.
static bool write_wav(const char *path, std::vector<double> s, double fade_in, double fade_out)
{
  double top = 1e-9;
  for (double v : s)
    top = std::max(top, std::fabs(v));
  size_t n = s.size(), in = (size_t)(fade_in * SAMPLE_RATE), out = (size_t)(fade_out * SAMPLE_RATE);
  for (size_t i = 0; i < n; i++) {
    double g = PEAK / top;
    if (i < in)
      g *= 0.5 - 0.5 * std::cos(M_PI * i / in);
    if (i + out >= n)
      g *= 0.5 - 0.5 * std::cos(M_PI * (n - 1 - i) / out);
    s[i] *= g;
  }
  std::FILE *f = std::fopen(path, "wb");
  if (!f)
    return false;
  uint32_t data = (uint32_t)(n * 2);
  std::fputs("RIFF", f), put_le(f, 36 + data, 4), std::fputs("WAVEfmt ", f);
  put_le(f, 16, 4), put_le(f, 1, 2), put_le(f, 1, 2);        // PCM, mono
  put_le(f, SAMPLE_RATE, 4), put_le(f, SAMPLE_RATE * 2, 4);  // rate, bytes per second
  put_le(f, 2, 2), put_le(f, 16, 2);                         // block, bits
  std::fputs("data", f), put_le(f, data, 4);
  for (double v : s)
    put_le(f, (uint16_t)(int16_t)std::lround(v * 32767), 2);
  return std::fclose(f) == 0;
}

// A wooden block: a few inharmonic modes that die within tens of milliseconds, struck by a
// very short burst of noise. Low enough that the deal's raised pitch still sounds like wood,
// not a tick.
static bool write_tile_click(const char *path)
{
  const double len = 0.09, freq[] = {740, 1210, 1930, 3080}, decay[] = {45, 70, 110, 160},
               amp[] = {1.0, 0.55, 0.3, 0.15};
  noise_gen g = {0xC11C4u};
  std::vector<double> s((size_t)(len * SAMPLE_RATE));
  double low = 0;
  for (size_t i = 0; i < s.size(); i++) {
    double t = double(i) / SAMPLE_RATE, v = 0;
    for (int m = 0; m < 4; m++)
      v += amp[m] * std::exp(-decay[m] * t) * std::sin(2 * M_PI * freq[m] * t);
    low += 0.35 * (next_unit(g) - low);  // softened noise for the strike
    v += 0.8 * low * std::exp(-t / 0.004);
    s[i] = v;
  }
  return write_wav(path, s, 0.001, 0.015);
}

// A rising arpeggio of bell tones (G, C, E, G), each with a soft inharmonic partial.
static bool write_done_chime(const char *path)
{
  const double len = 1.6, notes[] = {783.99, 1046.5, 1318.5, 1568.0};
  std::vector<double> s((size_t)(len * SAMPLE_RATE), 0.0);
  for (int n = 0; n < 4; n++) {
    size_t start = (size_t)(0.11 * n * SAMPLE_RATE);
    for (size_t i = start; i < s.size(); i++) {
      double t = double(i - start) / SAMPLE_RATE;
      double attack = std::min(1.0, t / 0.004), f = notes[n];
      double v = std::exp(-2.6 * t) * std::sin(2 * M_PI * f * t) +
                 0.35 * std::exp(-4.5 * t) * std::sin(2 * M_PI * 2.0 * f * t) +
                 0.12 * std::exp(-9.0 * t) * std::sin(2 * M_PI * 2.76 * f * t);
      s[i] += attack * (n == 3 ? 1.2 : 0.9) * v;
    }
  }
  return write_wav(path, s, 0.002, 0.25);
}

// White noise through a resonant band-pass whose centre rises and falls, under a swelling
// envelope: air rushing past as the board drops away.
static bool write_sweep_whoosh(const char *path)
{
  const double len = 2.0;
  noise_gen g = {0x5EE9u};
  std::vector<double> s((size_t)(len * SAMPLE_RATE));
  double low = 0, band = 0;
  for (size_t i = 0; i < s.size(); i++) {
    double t = double(i) / len / SAMPLE_RATE;  // 0..1 through the sample
    double centre = 700 + 2600 * std::sin(M_PI * std::pow(t, 0.8));
    double f = 2 * std::sin(M_PI * centre / SAMPLE_RATE), q = 0.45;
    double high = next_unit(g) - low - q * band;  // state-variable filter
    band += f * high;
    low += f * band;
    double env = std::pow(std::sin(M_PI * std::min(1.0, t * 1.15)), 1.5) + 0.05;
    s[i] = band * env;
  }
  return write_wav(path, s, 0.05, 0.3);
}

static const synthesis SAMPLES[] = {
    {"s3.wav", write_tile_click},
    {"s5.wav", write_done_chime},
    {"s7.wav", write_sweep_whoosh},
};

file_writer sample_synthesis(const char *name)
{
  return find_synthesis(SAMPLES, name);
}
