// The game's data files: what the game holds them to, and their loads. The library's readers
// trust what a file declares (a picture's size, a font's glyph grid, a sample's length), so
// every file is read whole and looked at first wherever one of them would crash, hang or run
// out of memory on a file damaged, by chance or on purpose; the decoding itself is libpng's and
// the library's. The loaders of the three kinds live in png_pictures.cpp, pcx_fonts.cpp and
// wav_samples.cpp, and share this header. Which files the game reads, and where it holds each,
// is the table DATA_FILES of shell/resources.h.
#pragma once
#include <allegro.h>

#include <climits>
#include <cstddef>
#include <vector>

enum data_kind { PNG_PICTURE, PCX_FONT, WAV_SAMPLE };

// A picture (an art PNG, a font's PCX grid) may be of any size up to this, whatever the game
// draws from it: the game copies fixed rectangles with clipping, so a smaller picture shows
// less. The bound keeps memory to a few tens of MB while a file decodes: the library's bitmap
// at the file's own depth, at most 4 bytes a pixel (16 MiB), and its conversion to the
// display's depth, 3 bytes a pixel at 24 bits (12 MiB; 16 MiB at 32), beside the file held in
// memory. A font grid (1 or 3 bytes a pixel) takes no more than its own size again for the
// glyphs grabbed from it. The side bound keeps libpng's row buffers, at most 8 bytes a pixel,
// to 128 KiB, where a picture of 4194304 x 1 pixels would want 32 MiB.
constexpr long PICTURE_MAX_PIXELS = 4194304;  // 2048 x 2048
constexpr int PICTURE_MAX_SIDE = 16384;

// A file is read whole before it is decoded; the largest is a picture. One of
// PICTURE_MAX_PIXELS stored without compression takes up to 8 bytes a pixel (16-bit channels
// and alpha), 32 MiB, and a little more: a filter byte a row, a few bytes of each compressed
// block and of each chunk. Twice that leaves room for those, for pixel chunks cut small and
// for side chunks (a colour profile, texts). The game's own largest file takes 88 KB.
constexpr long DATA_FILE_MAX_BYTES = 2 * (8 * PICTURE_MAX_PIXELS);

// The library numbers a font grid's glyphs from the space on.
constexpr int FONT_FIRST_CHAR = 0x20;
// The texts drawn with the game's fonts reach up to ż, and the generator draws its grids at
// least that far. A font from elsewhere may stop sooner: the letters past its end draw nothing.
constexpr int LAST_DRAWN_CHAR = 0x17C;
// The library's grabbing makes a glyph, or a bitmap in a colour font, of every cell it finds,
// and a grid within the picture bound could hold a million one-pixel cells; a font of Latin,
// Greek and Cyrillic together holds under a thousand.
constexpr int FONT_GLYPHS_MAX = 4096;

// The highest rate, in Hz, of a sample the game takes. The library plays a sample at rate x
// pitch / 1000 Hz (play_sample's pitch, in thousandths of the rate), and keeps that frequency
// shifted left by 12 bits in an int: above INT_MAX >> 12 Hz it overflows, the mixer's step
// through the sample turns negative, and it reads before the sample's start. So the rate
// bounds the pitch: at this rate a sample plays safely up to SAMPLE_PITCH_MAX, twice its rate.
constexpr int SAMPLE_RATE_MAX = (INT_MAX >> 12) / 2;
constexpr int SAMPLE_PITCH_MAX = static_cast<int>(1000LL * (INT_MAX >> 12) / SAMPLE_RATE_MAX);
// A low rate harms nothing: a voice too slow for the mixer to step on plays its first value
// until the voice is wanted for another sound. But the library takes 0 Hz for a mistake (it
// asserts a rate above 0), and at half speed the rate is divided down: 1 Hz would give 0.
constexpr int SAMPLE_RATE_MIN = 2;

// Why a data file was refused, in one line: the game prints it after the file's name. Owned
// by whoever asks for a file, written by the loaders.
struct data_refusal {
  char why[200];
};

// Reads the data file of that bare name whole from the folder dir, "" for the working
// directory: a regular, readable, non-empty file of at most DATA_FILE_MAX_BYTES, opened
// without waiting on a pipe or a device. False when it is refused.
bool read_data_file(const char *name, const char *dir, std::vector<unsigned char> &bytes, data_refusal *refusal);

// Decode a file's bytes; null when the file is refused. Any PNG picture within the picture
// bound, with the pixels that load_png gives it with gamma off (as stored); any PCX font grid
// within it of 1 to FONT_GLYPHS_MAX glyph cells, the font that load_font makes of it; a WAVE
// sample of 8- or 16-bit PCM, mono or stereo, at SAMPLE_RATE_MIN to SAMPLE_RATE_MAX Hz, as
// load_sample reads it.
BITMAP *decode_picture(const unsigned char *bytes, std::size_t size, data_refusal *refusal);  // png_pictures.cpp
FONT *decode_font(const unsigned char *bytes, std::size_t size, data_refusal *refusal);       // pcx_fonts.cpp
SAMPLE *decode_sample(const unsigned char *bytes, std::size_t size, data_refusal *refusal);   // wav_samples.cpp
// How many glyph cells the library's font grabbing finds in grid, an 8- or 24-bit grid as the
// PCX reader makes them.
int count_glyph_cells(BITMAP *grid);  // pcx_fonts.cpp

// Loads the data file of that name from the folder dir: read whole, then decoded by decode,
// the decoder of the file's kind (decode_picture, decode_font or decode_sample). Null when
// refused.
template <typename T>
T *load_data_file(const char *name, const char *dir, T *(*decode)(const unsigned char *, std::size_t, data_refusal *),
                  data_refusal *refusal)
{
  std::vector<unsigned char> bytes;
  return read_data_file(name, dir, bytes, refusal) ? decode(bytes.data(), bytes.size(), refusal) : nullptr;
}

// What the three loaders share.

// Writes the reason as printf does, its first letter in lower case (the system's and libpng's
// words begin with a capital); always false, so that a check can end in
// `return refuse_data_file(...)`. The system's words for errno come through glibc's %m, which
// writes them as strerror_r does: strerror may keep them in one buffer for every thread.
bool refuse_data_file(data_refusal *refusal, const char *format, ...) __attribute__((format(printf, 2, 3)));
// True when a picture of w x h pixels is within the bounds above; otherwise false, with a
// reason that calls it `what` ("a picture", "a font grid") and names its size.
bool check_picture_size(data_refusal *refusal, const char *what, long w, long h);

// The number stored in `count` bytes at p, the lowest byte first, as PCX and WAVE store them.
inline unsigned little_endian(const unsigned char *p, int count)
{
  return count > 0 ? p[0] | little_endian(p + 1, count - 1) << 8 : 0;
}

// Bytes in memory not read yet, from next up to end.
struct unread_bytes {
  const unsigned char *next, *end;
};
// Takes up to n of the bytes at `from`, an unread_bytes, into out; the number taken. In the
// form of a packfile's read.
long take_bytes(void *out, long n, void *from);
// A packfile's functions over an unread_bytes, for pack_fopen_vtable: the library's readers
// then read bytes in memory as a file.
extern const PACKFILE_VTABLE MEMORY_PACKFILE;  // data_files.cpp

// Hands the first size bytes to one of the library's readers (a function or a lambda of a
// PACKFILE *) as a whole file; null, with the reason `damaged`, when the reader refuses them.
template <typename Read>
auto read_from_memory(const unsigned char *bytes, std::size_t size, Read read, const char *damaged,
                      data_refusal *refusal) -> decltype(read(nullptr))
{
  unread_bytes m{bytes, bytes + size};
  PACKFILE *pf = pack_fopen_vtable(&MEMORY_PACKFILE, &m);
  if (!pf) {
    refuse_data_file(refusal, "out of memory");
    return nullptr;
  }
  auto decoded = read(pf);
  pack_fclose(pf);
  if (!decoded)
    refuse_data_file(refusal, "%s", damaged);
  return decoded;
}
