// PNG pictures: read by libpng from the bytes in memory, as the PNG add-on reads them.
#pragma once
#include <allegro.h>

#include <cstddef>

// Decodes the PNG picture in bytes with its pixels exactly as stored (no gamma correction), as
// load_png gives them with gamma off; null, with data_file_reason, when it is refused. A picture
// of any size within PICTURE_MAX_PIXELS and PICTURE_MAX_SIDE is taken.
BITMAP *decode_picture(const unsigned char *bytes, std::size_t size);
