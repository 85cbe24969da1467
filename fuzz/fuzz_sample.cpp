// Fuzz target: a sample's whole road from bytes to sample, checks and WAV decoding.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_target.h"
#include "desktop/wav_samples.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
  start_library_once();
  SAMPLE *s = decode_sample(data, size);
  if (s) {
    // Copying the whole sound shows a length that promises more than was stored.
    const unsigned char *sound = static_cast<const unsigned char *>(s->data);
    std::vector<unsigned char> copy(sound, sound + s->len * (s->bits / 8) * (s->stereo ? 2 : 1));
    destroy_sample(s);
  }
  return 0;
}
