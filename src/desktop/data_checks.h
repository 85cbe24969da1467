// What the data-file loaders share: the reason a file was refused, the bound on a picture's
// size, numbers read from a file's bytes, and bytes in memory read as a file by the library.
#pragma once
#include <allegro.h>

#include <cstddef>
#include <cstdint>

// A picture (an art PNG, a font's PCX grid) may be of any size up to this, whatever the game
// draws from it: the game copies fixed rectangles with clipping, so a smaller picture shows
// less. The bound keeps memory to a few tens of MB while a file decodes: the library's bitmap
// at the file's own depth, at most 4 bytes a pixel (16 MiB), and its conversion to the
// display's depth, 3 bytes a pixel at 24 bits (12 MiB; 16 MiB at 32), beside the file held in
// memory (DATA_FILE_MAX_BYTES at most). A font grid (1 or 3 bytes a pixel) takes no more than its own size again for the
// glyphs grabbed from it. The side bound keeps libpng's row buffers, at most 8 bytes a pixel,
// to 128 KiB, where a picture of 4194304 x 1 pixels would want 32 MiB.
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

// The number stored in `count` bytes at p, the lowest byte first (as PCX and WAVE store them).
inline std::uint32_t little_endian(const unsigned char *p, int count)
{
  std::uint32_t n = 0;
  while (count-- > 0) n = n << 8 | p[count];
  return n;
}

struct memory_bytes {
  const unsigned char *next, *end;  // the bytes not read yet
};

// A packfile reading m, for the library's readers; null when out of memory. Closing it leaves
// m and its bytes alone.
PACKFILE *open_memory_packfile(memory_bytes *m);

// Hands the first size bytes to one of the library's readers as a whole file; null, with the
// reason `damaged`, when the reader refuses them.
template <typename T>
T *read_from_memory(const unsigned char *bytes, std::size_t size, T *(*read)(PACKFILE *), const char *damaged)
{
  memory_bytes m{bytes, bytes + size};
  PACKFILE *pf = open_memory_packfile(&m);
  if (!pf) return refuse_data_file("out of memory"), nullptr;
  T *decoded = read(pf);
  pack_fclose(pf);
  if (!decoded) refuse_data_file("%s", damaged);
  return decoded;
}
