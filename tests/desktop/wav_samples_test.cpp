// WAVE samples: PCM the library reads, at any rate its mixer can step through at the game's
// pitches, handed over only up to the first sound; anything it would misread is refused.
#include "desktop/data_file_bytes.h"

namespace {

// The length field takes `declared` rather than the body's size, so a chunk can claim more than it
// holds. No pad byte follows an odd body: after the 3-byte LIST chunk the next id starts at once,
// and that file must still load.
bytes chunk(const char *id, const bytes &body, std::uint32_t declared)
{
  bytes b(id, id + 4);
  // Makes room for the length at offset 4, so that the body starts at offset 8.
  b.resize(8);
  put_le(b, 4, declared, 4);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

bytes chunk(const char *id, const bytes &body)
{
  return chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

bytes format(unsigned pcm, unsigned channels, std::uint32_t rate, unsigned bits, std::size_t size = 16)
{
  bytes b(16);
  put_le(b, 0, pcm, 2);
  put_le(b, 2, channels, 2);
  put_le(b, 4, rate, 4);
  // Bytes a second: 22050 Hz mono at 16 bits gives 44100. The product is unsigned and wraps for
  // the largest rate tested, 0x80000000 at 8 bits, leaving 0 here while the rate at offset 4 stays
  // as given.
  put_le(b, 8, rate * channels * bits / 8, 4);
  put_le(b, 12, channels * bits / 8, 2);
  put_le(b, 14, bits, 2);
  // A size of 18 appends two zero bytes; 14 cuts off the bits field just written.
  b.resize(size);
  return b;
}

bytes riff(std::initializer_list<bytes> chunks)
{
  bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const bytes &c : chunks)
    b.insert(b.end(), c.begin(), c.end());
  // Taken from the finished file, so this outer length is true even when a chunk inside lies about
  // its own.
  put_le(b, 4, static_cast<std::uint32_t>(b.size() - 8), 4);
  return b;
}

struct wav_case {
  const char *what;
  bytes file;
  const char *reason;  // nullptr when the sample must load
  int len, freq;       // the loaded sample's
};

// Rates were once bound to 1000 to 192000 Hz, the rates in real use; now only to what the
// library's mixer can play at the game's pitches without its arithmetic going wrong.
TEST_F(DataFiles, SamplesTheLibraryWouldMisreadAreRefused)
{
  // `len` counts sounds, not bytes: these 400 bytes make 200 in 16-bit mono or 8-bit stereo, and
  // 400 in 8-bit mono.
  const bytes tone(400, 0x40);
  bytes not_wave = riff({chunk("fmt ", format(1, 1, 22050, 16)), chunk("data", tone)});
  // Only the form type at offset 8 changes; the RIFF id, the length and the chunks stay valid, so
  // nothing else can cause the refusal.
  std::memcpy(&not_wave[8], "AVI ", 4);
  auto mono_8_at = [&](std::uint32_t rate) {
    return riff({chunk("fmt ", format(1, 1, rate, 8)), chunk("data", tone)});
  };
  // A 2 GB claim is refused in the first data chunk but harmless in a second, since reading stops
  // at the first. Three bytes of 16-bit stereo, at 4 bytes a sound, hold no whole sound.
  const wav_case cases[] = {
      {"16-bit mono", riff({chunk("fmt ", format(1, 1, 22050, 16)), chunk("data", tone)}), nullptr, 200, 22050},
      {"8-bit stereo", riff({chunk("fmt ", format(1, 2, 8000, 8)), chunk("data", tone)}), nullptr, 200, 8000},
      {"1000 Hz", mono_8_at(1000), nullptr, 400, 1000},
      {"192000 Hz", mono_8_at(192000), nullptr, 400, 192000},
      {"999 Hz", mono_8_at(999), nullptr, 400, 999},
      {"192001 Hz", mono_8_at(192001), nullptr, 400, 192001},
      {"the slowest rate", mono_8_at(SAMPLE_RATE_MIN), nullptr, 400, SAMPLE_RATE_MIN},
      {"the fastest rate", mono_8_at(SAMPLE_RATE_MAX), nullptr, 400, SAMPLE_RATE_MAX},
      {"a long format chunk and a chunk of odd length",
       riff({chunk("LIST", bytes(3)), chunk("fmt ", format(1, 1, 22050, 16, 18)), chunk("data", tone)}), nullptr, 200,
       22050},
      {"a second data chunk claiming 2 GB",
       riff({chunk("fmt ", format(1, 1, 22050, 16)), chunk("data", tone), chunk("data", tone, 0x7ffffffe)}), nullptr,
       200, 22050},
      {"not RIFF", bytes(64, 'x'), "not a WAVE sample", 0, 0},
      {"RIFF but not WAVE", not_wave, "not a WAVE sample", 0, 0},
      {"no data", riff({chunk("fmt ", format(1, 1, 22050, 16))}), "without data", 0, 0},
      {"data before its format", riff({chunk("data", tone), chunk("fmt ", format(1, 1, 22050, 16))}),
       "data comes before its format", 0, 0},
      {"data claiming 2 GB", riff({chunk("fmt ", format(1, 1, 22050, 16)), chunk("data", tone, 0x7ffffffe)}),
       "runs past the end", 0, 0},
      {"data of less than one sound", riff({chunk("fmt ", format(1, 2, 22050, 16)), chunk("data", bytes(3))}),
       "without a sound", 0, 0},
      {"a short format chunk", riff({chunk("fmt ", format(1, 1, 22050, 16, 14)), chunk("data", tone)}),
       "format chunk is short", 0, 0},
      {"floating point", riff({chunk("fmt ", format(3, 1, 22050, 32)), chunk("data", tone)}), "not in 8- or 16-bit", 0,
       0},
      {"three channels", riff({chunk("fmt ", format(1, 3, 22050, 16)), chunk("data", tone)}), "not in 8- or 16-bit", 0,
       0},
      {"24 bits", riff({chunk("fmt ", format(1, 1, 22050, 24)), chunk("data", tone)}), "not in 8- or 16-bit", 0, 0},
      {"0 Hz", riff({chunk("fmt ", format(1, 1, 0, 16)), chunk("data", tone)}), "at 0 Hz", 0, 0},
      {"1 Hz, 0 Hz at half speed", mono_8_at(1), "at 1 Hz; it must be 2 to 262143 Hz", 0, 0},
      {"one above the fastest rate", mono_8_at(SAMPLE_RATE_MAX + 1), "at 262144 Hz; it must be 2 to 262143 Hz", 0, 0},
      {"a rate the library reads as negative", mono_8_at(0x80000000u), "at 2147483648 Hz; it must be", 0, 0},
  };
  for (const wav_case &c : cases) {
    SCOPED_TRACE(c.what);
    // The size passed is the real one, against which a chunk's claimed length can be checked.
    SAMPLE *s = decode_sample(c.file.data(), c.file.size(), &refusal);
    if (c.reason) {
      EXPECT_EQ(nullptr, s);
      EXPECT_TRUE(reason_has(c.reason)) << refusal.why;
    } else {
      // Ends the whole test on null, because the lines below read through `s`; the other checks
      // let the remaining cases run.
      ASSERT_NE(nullptr, s) << refusal.why;
      EXPECT_EQ(c.len, static_cast<int>(s->len));
      EXPECT_EQ(c.freq, s->freq);
      // A loaded sample belongs to the caller.
      destroy_sample(s);
    }
  }
}

}  // namespace
