// Fuzz target: a font's whole road from bytes to font, checks, PCX decoding, the glyph count
// and the library's grabbing.
#include <cstddef>
#include <cstdint>

#include "fuzz_target.h"
#include "desktop/data_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
  start_library_once();
  data_refusal refusal;
  FONT *f = decode_font(data, size, &refusal);
  if (f) {
    // Drawing every glyph reads all that the grabbing made.
    BITMAP *page = create_bitmap(64, 64);
    for (int c = get_font_range_begin(f, -1); c <= get_font_range_end(f, -1); c++) {
      char text[8];
      usetc(text + usetc(text, c), 0);
      textout_ex(page, f, text, 0, 0, makecol(255, 255, 255), -1);
    }
    destroy_bitmap(page);
    destroy_font(f);
  }
  return 0;
}
