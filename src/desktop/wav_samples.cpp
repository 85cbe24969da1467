// WAVE samples: the chunks walked as the library's reader walks them, and the reader handed
// no more than the first sound.
#include "desktop/wav_samples.h"

#include <cstdint>
#include <cstring>

#include "desktop/data_checks.h"

// The format chunk's fields the library reads; returns the bytes of one sound frame, 0 when
// the sample is refused.
static unsigned check_format(const unsigned char *body, std::uint32_t length)
{
  if (length < 16) return refuse_data_file("a damaged WAVE sample: its format chunk is short"), 0;
  unsigned format = little_endian(body, 2), channels = little_endian(body + 2, 2);
  unsigned bits = little_endian(body + 14, 2);
  std::uint32_t rate = little_endian(body + 4, 4);
  if (format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16))
    return refuse_data_file("a WAVE sample not in 8- or 16-bit PCM, mono or stereo"), 0;
  if (rate < SAMPLE_RATE_MIN || rate > SAMPLE_RATE_MAX)
    return refuse_data_file("a WAVE sample at %lu Hz; it must be %d to %d Hz", static_cast<unsigned long>(rate),
                            SAMPLE_RATE_MIN, SAMPLE_RATE_MAX), 0;
  return channels * bits / 8;
}

// Walks the chunks as the library's WAV reader does (it knows no pad bytes), up to the first
// data chunk. Returns the length of the file up to that chunk's end, 0 when refused: the
// library is handed no more, so that it never meets a second data chunk.
static std::size_t check_wav(const unsigned char *b, std::size_t n)
{
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return refuse_data_file("not a WAVE sample"), 0;
  std::size_t at = 12;
  unsigned frame_bytes = 0;  // 0 until a format chunk has been seen
  while (n - at >= 8) {
    const unsigned char *id = b + at;
    std::uint32_t length = little_endian(b + at + 4, 4);
    at += 8;
    if (length > n - at) return refuse_data_file("a damaged WAVE sample: a chunk runs past the end"), 0;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if ((frame_bytes = check_format(b + at, length)) == 0) return 0;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (frame_bytes == 0) return refuse_data_file("a damaged WAVE sample: its data comes before its format"), 0;
      if (length < frame_bytes) return refuse_data_file("a WAVE sample without a sound"), 0;
      return at + length;
    }
    at += length;
  }
  return refuse_data_file("a WAVE sample without data"), 0;
}

SAMPLE *decode_sample(const unsigned char *bytes, std::size_t size)
{
  std::size_t usable = check_wav(bytes, size);
  if (usable == 0) return nullptr;
  return read_from_memory(bytes, usable, load_wav_pf, "a damaged WAVE sample");
}
