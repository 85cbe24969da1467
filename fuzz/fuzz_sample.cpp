// Fuzz target: a sample's whole road from bytes to sample, checks and WAV decoding.
#include <cstddef>
#include <cstdint>

#include "fuzz_target.h"
#include "shell/data_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
  start_library_once();
  SAMPLE *s = decode_sample(data, size);
  if (s) {
    // Reading the whole sound shows a length that promises more than was stored.
    static volatile unsigned char last;
    const unsigned char *bytes = static_cast<const unsigned char *>(s->data);
    for (unsigned long i = 0; i < s->len * (s->bits / 8) * (s->stereo ? 2 : 1); i++) last = bytes[i];
    destroy_sample(s);
  }
  return 0;
}
