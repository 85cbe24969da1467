// WAVE samples: the chunks walked as the library's reader walks them, and the reader handed
// no more than the first sound.
#include <cstring>

#include "desktop/data_files.h"

// The format chunk's fields the library reads; returns the bytes of one sound frame, 0 when
// the sample is refused.
static unsigned check_format(const unsigned char *body, unsigned length, data_refusal *refusal)
{
  if (length < 16)
    return refuse_data_file(refusal, "a damaged WAVE sample: its format chunk is short"), 0;
  unsigned format = little_endian(body, 2), channels = little_endian(body + 2, 2), bits = little_endian(body + 14, 2);
  unsigned rate = little_endian(body + 4, 4);
  if (format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16))
    return refuse_data_file(refusal, "a WAVE sample not in 8- or 16-bit PCM, mono or stereo"), 0;
  if (rate < SAMPLE_RATE_MIN || rate > SAMPLE_RATE_MAX)
    return refuse_data_file(refusal, "a WAVE sample at %u Hz; it must be %d to %d Hz", rate, SAMPLE_RATE_MIN,
                            SAMPLE_RATE_MAX),
           0;
  return channels * bits / 8;
}

// Walks the chunks as the library's WAV reader does (it knows no pad bytes), up to the first
// data chunk. Returns the length of the file up to that chunk's end, 0 when refused: the
// library is handed no more, so that it never meets a second data chunk, which would leak the
// first one's sound.
static std::size_t check_wav(const unsigned char *b, std::size_t n, data_refusal *refusal)
{
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return refuse_data_file(refusal, "not a WAVE sample"), 0;
  unsigned frame_bytes = 0, length = 0;  // frame_bytes: 0 until a format chunk has been seen
  for (std::size_t at = 12; n - at >= 8; at += 8 + length) {
    const unsigned char *id = b + at, *body = b + at + 8;
    if ((length = little_endian(id + 4, 4)) > n - at - 8)
      return refuse_data_file(refusal, "a damaged WAVE sample: a chunk runs past the end"), 0;
    if (std::memcmp(id, "fmt ", 4) == 0 && (frame_bytes = check_format(body, length, refusal)) == 0)
      return 0;
    if (std::memcmp(id, "data", 4) != 0)
      continue;
    if (frame_bytes == 0)
      return refuse_data_file(refusal, "a damaged WAVE sample: its data comes before its format"), 0;
    if (length < frame_bytes)
      return refuse_data_file(refusal, "a WAVE sample without a sound"), 0;
    return at + 8 + length;
  }
  return refuse_data_file(refusal, "a WAVE sample without data"), 0;
}

SAMPLE *decode_sample(const unsigned char *bytes, std::size_t size, data_refusal *refusal)
{
  std::size_t usable = check_wav(bytes, size, refusal);
  return usable ? read_from_memory(bytes, usable, load_wav_pf, "a damaged WAVE sample", refusal) : nullptr;
}
