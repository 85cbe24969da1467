// What every data-file check shares: the reason a file was refused, the bound on a picture's
// size, and numbers read from a file's bytes.
#pragma once
#include <cstddef>
#include <cstdint>

// A picture (an art PNG, a font's PCX grid) may be of any size up to this, whatever the game
// draws from it: the game copies fixed rectangles with clipping, so a smaller picture shows
// less. The bound keeps memory to a few tens of MB while a file decodes: the library's bitmap
// at the file's own depth, at most 4 bytes a pixel (16 MiB), its conversion to the display's
// depth, 3 bytes a pixel at 24 bits (12 MiB; 16 MiB at 32), and the file held in memory
// (DATA_FILE_MAX_BYTES, 8 MiB): 36 MiB, 40 MiB at most. A font grid (1 or 3 bytes a pixel)
// takes no more than its own size again for the glyphs grabbed from it. The side bound keeps
// the PNG library's two row buffers, at most 8 bytes a pixel, to 256 KiB, where a picture of
// 4194304 x 1 pixels would want 64 MiB.
constexpr long PICTURE_MAX_PIXELS = 4194304;  // 2048 x 2048
constexpr int PICTURE_MAX_SIDE = 16384;

extern char data_file_reason[200];  // why the last read or decode failed, lower case, one line; every data-file check

// Sets data_file_reason as printf does; always false, so that a check can end in
// `return refuse_data_file(...)`.
bool refuse_data_file(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The system's own words for errno value `error`, in lower case; false.
bool refuse_for_errno(int error);
// True when a picture of w x h pixels is within the bounds above; otherwise false, with a
// reason that calls it `what` ("a picture", "a font grid") and names its size.
bool check_picture_size(const char *what, long w, long h);

std::uint32_t big_endian_32(const unsigned char *p);
std::uint32_t little_endian_32(const unsigned char *p);
unsigned little_endian_16(const unsigned char *p);
