// Fuzz target: a sample's whole road from bytes to sample, checks and WAV decoding.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_target.h"
#include "desktop/data_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
  start_library_once();
  data_refusal refusal;
  SAMPLE *s = decode_sample(data, size, &refusal);
  if (s) {
    // Copying the whole sound shows a length that promises more than was stored.
    const unsigned char *sound = static_cast<const unsigned char *>(s->data);
    std::vector<unsigned char> copy(sound, sound + s->len * (s->bits / 8) * (s->stereo ? 2 : 1));
    destroy_sample(s);
  }
  return 0;
}
