// PNG pictures: the chunks checked, and the PNG add-on handed only the ones it reads.
#pragma once
#include <allegro.h>

#include <cstddef>

// Checks the PNG picture in bytes and decodes it with the add-on, its pixels exactly as
// stored (no gamma correction); null, with data_file_reason, when it is refused. A picture
// of any size within PICTURE_MAX_PIXELS and PICTURE_MAX_SIDE is taken.
BITMAP *decode_picture(const unsigned char *bytes, std::size_t size);
