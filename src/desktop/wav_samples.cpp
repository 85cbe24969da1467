// WAVE samples: the chunks walked as the library's reader walks them, and the reader handed
// no more than the first sound.
#include <cstring>

#include "desktop/data_files.h"

// The format chunk's fields the library reads: the bytes of one sound frame into frame_bytes;
// false when the sample is refused.
static bool check_format(const unsigned char *body, unsigned length, unsigned &frame_bytes, data_refusal *refusal)
{
  if (length < 16)
    return refuse_data_file(refusal, "a damaged WAVE sample: its format chunk is short");
  unsigned format = little_endian(body, 2);
  unsigned channels = little_endian(body + 2, 2);
  unsigned rate = little_endian(body + 4, 4);
  unsigned bits = little_endian(body + 14, 2);
  if (format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16))
    return refuse_data_file(refusal, "a WAVE sample not in 8- or 16-bit PCM, mono or stereo");
  if (rate < SAMPLE_RATE_MIN || rate > SAMPLE_RATE_MAX)
    return refuse_data_file(refusal, "a WAVE sample at %u Hz; it must be %d to %d Hz", rate, SAMPLE_RATE_MIN,
                            SAMPLE_RATE_MAX);
  frame_bytes = channels * bits / 8;
  return true;
}

// Walks the chunks as the library's WAV reader does (it knows no pad bytes), up to the first
// data chunk, whose end sets usable, the length of the file the library is handed: no more,
// so that it never meets a second data chunk, which would leak the first one's sound. False
// when the sample is refused.
static bool check_wav(const unsigned char *b, std::size_t n, std::size_t &usable, data_refusal *refusal)
{
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return refuse_data_file(refusal, "not a WAVE sample");
  unsigned frame_bytes = 0;  // 0 until a format chunk has been seen
  unsigned length = 0;
  for (std::size_t at = 12; n - at >= 8; at += 8 + length) {
    const unsigned char *id = b + at;  // the chunk's name, then its length, then its body
    if ((length = little_endian(id + 4, 4)) > n - at - 8)
      return refuse_data_file(refusal, "a damaged WAVE sample: a chunk runs past the end");
    if (std::memcmp(id, "fmt ", 4) == 0 && !check_format(id + 8, length, frame_bytes, refusal))
      return false;
    if (std::memcmp(id, "data", 4) != 0)
      continue;
    if (frame_bytes == 0)
      return refuse_data_file(refusal, "a damaged WAVE sample: its data comes before its format");
    if (length < frame_bytes)
      return refuse_data_file(refusal, "a WAVE sample without a sound");
    usable = at + 8 + length;
    return true;
  }
  return refuse_data_file(refusal, "a WAVE sample without data");
}

SAMPLE *decode_sample(const unsigned char *bytes, std::size_t size, data_refusal *refusal)
{
  std::size_t usable = 0;
  if (!check_wav(bytes, size, usable, refusal))
    return nullptr;
  return read_from_memory(bytes, usable, load_wav_pf, "a damaged WAVE sample", refusal);
}
