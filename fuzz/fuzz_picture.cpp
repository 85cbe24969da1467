// Fuzz target: a picture's whole road from bytes to bitmap, checks and PNG decoding.
#include <cstddef>
#include <cstdint>

#include "fuzz_target.h"
#include "desktop/data_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
  start_library_once();
  data_refusal refusal;
  BITMAP *b = decode_picture(data, size, &refusal);
  if (b)
    destroy_bitmap(b);
  return 0;
}
