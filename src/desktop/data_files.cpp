// The data files: reading each one whole, checking it, and decoding it with the library.
#include "desktop/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <loadpng.h>
#include <png.h>

char data_file_reason[200] = "";

// Always false, so that a check can end in `return refuse(...)`.
static bool refuse(const char *format, ...)
{
  va_list args;
  va_start(args, format);
  std::vsnprintf(data_file_reason, sizeof data_file_reason, format, args);
  va_end(args);
  return false;
}

// The system's own words for an error, as the rest of a lower-case line.
static bool refuse_errno(int error)
{
  refuse("%s", std::strerror(error));
  data_file_reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(data_file_reason[0])));
  return false;
}

// ---------------------------------------------------------------- reading a file whole

static const char *kind_of_file(mode_t mode)
{
  static const struct { mode_t type; const char *name; } kinds[] = {
    {S_IFDIR, "a folder"},       {S_IFIFO, "a named pipe"}, {S_IFCHR, "a character device"},
    {S_IFBLK, "a block device"}, {S_IFSOCK, "a socket"},
  };
  for (const auto &k : kinds) {
    if ((mode & S_IFMT) == k.type) return k.name;
  }
  return "not a plain file";
}

static bool refuse_kind(mode_t mode)
{
  return refuse("not a regular file but %s", kind_of_file(mode));
}

// The file must be plain and small enough before it is opened, and still be so once open: a
// pipe or a device would make the read wait, perhaps for ever.
static bool open_plain_file(const char *path, int &fd, long &size)
{
  struct stat st;
  if (stat(path, &st) != 0) return refuse_errno(errno);
  if (!S_ISREG(st.st_mode)) return refuse_kind(st.st_mode);
  fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return refuse_errno(errno);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int error = errno;
    close(fd);
    return S_ISREG(st.st_mode) ? refuse_errno(error) : refuse_kind(st.st_mode);
  }
  size = static_cast<long>(st.st_size);
  if (size == 0 || size > DATA_FILE_MAX_BYTES) {
    close(fd);
    if (size == 0) return refuse("an empty file");
    return refuse("too large: %ld bytes, at most %ld", size, DATA_FILE_MAX_BYTES);
  }
  return true;
}

bool read_data_file(const char *path, std::vector<unsigned char> &bytes)
{
  int fd = -1;
  long size = 0;
  bytes.clear();
  if (!open_plain_file(path, fd, size)) return false;
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      close(fd);
      return refuse_errno(error);
    }
    if (n == 0) break;  // the file shrank since its size was taken
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  bytes.resize(got);
  if (got == 0) return refuse("an empty file");
  return true;
}

// ---------------------------------------------------------------- bytes as a packfile

// The library's loaders read from a packfile; this one reads the bytes of a file in memory.
struct memory_stream {
  const unsigned char *bytes;
  std::size_t size;
  std::size_t at;
};

static int stream_close(void *)
{
  return 0;
}

static int stream_getc(void *userdata)
{
  auto *s = static_cast<memory_stream *>(userdata);
  return s->at < s->size ? s->bytes[s->at++] : EOF;
}

static int stream_ungetc(int c, void *userdata)
{
  auto *s = static_cast<memory_stream *>(userdata);
  if (s->at == 0) return EOF;
  s->at--;
  return c;
}

static long stream_read(void *p, long n, void *userdata)
{
  auto *s = static_cast<memory_stream *>(userdata);
  std::size_t count = n > 0 ? std::min(static_cast<std::size_t>(n), s->size - s->at) : 0;
  if (count > 0) std::memcpy(p, s->bytes + s->at, count);
  s->at += count;
  return static_cast<long>(count);
}

static int stream_putc(int, void *)
{
  return EOF;
}

static long stream_write(const void *, long, void *)
{
  return 0;
}

// Packfiles seek forward only, from where they are.
static int stream_seek(void *userdata, int offset)
{
  auto *s = static_cast<memory_stream *>(userdata);
  if (offset < 0 || static_cast<std::size_t>(offset) > s->size - s->at) return -1;
  s->at += static_cast<std::size_t>(offset);
  return 0;
}

static int stream_eof(void *userdata)
{
  auto *s = static_cast<memory_stream *>(userdata);
  return s->at >= s->size;
}

static int stream_error(void *)
{
  return 0;
}

static const PACKFILE_VTABLE MEMORY_VTABLE = {
  stream_close, stream_getc, stream_ungetc, stream_read, stream_putc,
  stream_write, stream_seek, stream_eof, stream_error,
};

// Hands bytes held in memory to one of the library's readers; nullptr, with the reason, when
// the reader finds them damaged.
template <typename T>
static T *decode_in_memory(const unsigned char *bytes, std::size_t size, T *(*read)(PACKFILE *),
                           const char *damaged)
{
  memory_stream s{bytes, size, 0};
  PACKFILE *pf = pack_fopen_vtable(&MEMORY_VTABLE, &s);
  if (!pf) return refuse("out of memory"), nullptr;
  T *decoded = read(pf);
  pack_fclose(pf);
  if (!decoded) refuse("%s", damaged);
  return decoded;
}

// ---------------------------------------------------------------- little helpers

static std::uint32_t big_endian_32(const unsigned char *p)
{
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

static std::uint32_t little_endian_32(const unsigned char *p)
{
  return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

static unsigned little_endian_16(const unsigned char *p)
{
  return unsigned{p[1]} << 8 | p[0];
}

static bool check_size(const char *what, long w, long h, const data_file &f)
{
  if (w >= f.min_w && h >= f.min_h && w <= f.max_w && h <= f.max_h) return true;
  return refuse("%s of %ldx%ld pixels; it must be %dx%d to %dx%d", what, w, h, f.min_w, f.min_h, f.max_w,
                f.max_h);
}

// ---------------------------------------------------------------- pictures

// The signature, the header chunk, which holds the size, and the length of every chunk.
static bool check_png(const data_file &f, const unsigned char *b, std::size_t n)
{
  static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (n < 33 || std::memcmp(b, SIGNATURE, 8) != 0 || big_endian_32(b + 8) != 13 ||
      std::memcmp(b + 12, "IHDR", 4) != 0)
    return refuse("not a PNG picture");
  if (!check_size("a picture", big_endian_32(b + 16), big_endian_32(b + 20), f)) return false;
  // The PNG library sets aside as much as a chunk declares before it reads the chunk.
  for (std::size_t at = 8; n - at >= 8;) {
    std::uint32_t length = big_endian_32(b + at);
    if (length > n - at - 8 || n - at - 8 - length < 4)
      return refuse("a damaged PNG picture: a chunk runs past the end");
    if (std::memcmp(b + at + 4, "IEND", 4) == 0) break;
    at += 12 + std::size_t{length};
  }
  return true;
}

static void give_up_quietly(png_structp png, png_const_charp)
{
  png_longjmp(png, 1);
}

static void warn_quietly(png_structp, png_const_charp) {}

static void read_png_bytes(png_structp png, png_bytep out, png_size_t n)
{
  auto *s = static_cast<memory_stream *>(png_get_io_ptr(png));
  if (n > s->size - s->at) png_error(png, "cut short");
  std::memcpy(out, s->bytes + s->at, n);
  s->at += n;
}

// Reads every row of the picture in s into row, one over the last. Nothing in here may need
// destroying: an error of the PNG library jumps back to the setjmp.
static bool png_rows_read(memory_stream *s, png_bytep row, std::size_t row_size)
{
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, give_up_quietly, warn_quietly);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, s, read_png_bytes);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) > row_size) png_error(png, "rows longer than the picture");
  for (int pass = 0; pass < passes; pass++) {
    for (png_uint_32 y = 0; y < png_get_image_height(png, info); y++) png_read_row(png, row, nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// The PNG add-on keeps the bitmap it has made when the PNG library gives up partway through
// the pixels, so the pixels are read through once first.
static bool png_reads_whole(const data_file &f, const unsigned char *bytes, std::size_t size)
{
  std::vector<png_byte> row(static_cast<std::size_t>(f.max_w) * 8);  // 16-bit RGBA at most
  memory_stream s{bytes, size, 8};
  return png_rows_read(&s, row.data(), row.size());
}

// The PNG library prints its warnings about a file itself; the game has its own one line.
static BITMAP *read_png_quietly(PACKFILE *pf)
{
  std::fflush(stderr);
  int saved = dup(2);
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) dup2(null, 2);
  BITMAP *b = load_png_pf(pf, default_palette);
  if (saved >= 0 && null >= 0) dup2(saved, 2);
  if (saved >= 0) close(saved);
  if (null >= 0) close(null);
  return b;
}

BITMAP *decode_picture(int file, const unsigned char *bytes, std::size_t size)
{
  if (!check_png(DATA_FILES[file], bytes, size)) return nullptr;
  if (!png_reads_whole(DATA_FILES[file], bytes, size)) return refuse("a damaged PNG picture"), nullptr;
  // The art is taken exactly as stored: the empty cell is known by its colour, and a gamma
  // correction (from SCREEN_GAMMA, or the PNG's own gamma) would change it.
  _png_screen_gamma = 0.0;
  return decode_in_memory(bytes, size, read_png_quietly, "a damaged PNG picture");
}

// ---------------------------------------------------------------- fonts

// The header as the library's PCX reader takes it: 8 bits a plane, one plane (a palette
// picture) or three, the size from the bounds, and rows that cover the picture's width.
static bool check_pcx(const data_file &f, const unsigned char *b, std::size_t n)
{
  constexpr std::size_t HEADER = 128;
  if (n < HEADER || b[0] != 10 || b[2] != 1 || b[3] != 8 || (b[65] != 1 && b[65] != 3))
    return refuse("not a PCX picture of 8 bits a plane");
  long w = static_cast<long>(little_endian_16(b + 8)) - little_endian_16(b + 4) + 1;
  long h = static_cast<long>(little_endian_16(b + 10)) - little_endian_16(b + 6) + 1;
  if (!check_size("a font grid", w, h, f)) return false;
  long row_bytes = little_endian_16(b + 66);
  if (row_bytes < w || row_bytes > f.max_w)
    return refuse("a PCX picture %ld pixels wide with rows of %ld bytes", w, row_bytes);
  return true;
}

// The cell separator the library's grabbing looks for: colour 255 in a palette picture,
// yellow otherwise.
static int grid_colour(BITMAP *grid)
{
  int depth = bitmap_color_depth(grid);
  return depth == 8 ? 255 : makecol_depth(depth, 255, 255, 0);
}

// Finds the next glyph cell from (x, y) on, as the library's grabbing does: a top-left corner
// of the grid colour, then the cell's width and height along its top and left edges.
static bool next_glyph_cell(BITMAP *grid, int c, int &x, int &y, int &w, int &h)
{
  while (getpixel(grid, x, y) != c || getpixel(grid, x + 1, y) != c || getpixel(grid, x, y + 1) != c ||
         getpixel(grid, x + 1, y + 1) == c) {
    if (++x >= grid->w) {
      x = 0;
      if (++y >= grid->h) return false;
    }
  }
  w = 0;
  while (getpixel(grid, x + w + 1, y) == c && getpixel(grid, x + w + 1, y + 1) != c && x + w + 1 <= grid->w)
    w++;
  h = 0;
  while (getpixel(grid, x, y + h + 1) == c && getpixel(grid, x + 1, y + h + 1) != c && y + h + 1 <= grid->h)
    h++;
  return w > 0 && h > 0;
}

int count_glyph_cells(BITMAP *grid, int limit)
{
  int c = grid_colour(grid);
  int x = 0, y = 0, w = 0, h = 0, count = 0;
  while (count <= limit && next_glyph_cell(grid, c, x, y, w, h)) {
    count++;
    x += w;
  }
  return count;
}

// Reads a font's grid with the conversion the library's font loading uses: a palette grid
// stays one.
static BITMAP *read_font_grid(PACKFILE *pf)
{
  int conversion = get_color_conversion();
  set_color_conversion(COLORCONV_MOST | COLORCONV_KEEP_TRANS);
  BITMAP *grid = load_pcx_pf(pf, default_palette);
  set_color_conversion(conversion);
  return grid;
}

// The library's font loading, in two steps with a look at the grid between them: its grabbing
// reads the first glyph even when it found none, and makes a bitmap for every cell it finds.
FONT *decode_font(int file, const unsigned char *bytes, std::size_t size)
{
  if (!check_pcx(DATA_FILES[file], bytes, size)) return nullptr;
  BITMAP *grid = decode_in_memory(bytes, size, read_font_grid, "a damaged PCX picture");
  if (!grid) return nullptr;
  int cells = count_glyph_cells(grid, FONT_GLYPHS_MAX);
  FONT *f = nullptr;
  if (cells < FONT_GLYPHS_MIN)
    refuse("a font grid of %d glyphs; the texts need %d, from U+%04X to U+%04X", cells, FONT_GLYPHS_MIN,
           FONT_FIRST_CHAR, LAST_DRAWN_CHAR);
  else if (cells > FONT_GLYPHS_MAX)
    refuse("a font grid of more than %d glyphs", FONT_GLYPHS_MAX);
  else if (!(f = grab_font_from_bitmap(grid)))
    refuse("out of memory");
  destroy_bitmap(grid);
  return f;
}

// ---------------------------------------------------------------- samples

// Walks the chunks as the library's WAV reader does (it knows no pad bytes), up to the first
// data chunk. Returns the length of the file up to that chunk's end, 0 when refused: the
// library is handed no more, so that it never meets a second data chunk.
static std::size_t check_wav(const unsigned char *b, std::size_t n)
{
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return refuse("not a WAVE sample"), 0;
  std::size_t at = 12;
  unsigned frame_bytes = 0;  // 0 until a format chunk has been seen
  while (n - at >= 8) {
    const unsigned char *id = b + at;
    std::uint32_t length = little_endian_32(b + at + 4);
    at += 8;
    if (length > n - at) return refuse("a damaged WAVE sample: a chunk runs past the end"), 0;
    const unsigned char *body = b + at;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (length < 16) return refuse("a damaged WAVE sample: its format chunk is short"), 0;
      unsigned format = little_endian_16(body), channels = little_endian_16(body + 2);
      unsigned bits = little_endian_16(body + 14);
      std::uint32_t rate = little_endian_32(body + 4);
      if (format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16))
        return refuse("a WAVE sample not in 8- or 16-bit PCM, mono or stereo"), 0;
      if (rate < SAMPLE_RATE_MIN || rate > SAMPLE_RATE_MAX)
        return refuse("a WAVE sample at %lu Hz; it must be %d to %d Hz", static_cast<unsigned long>(rate),
                      SAMPLE_RATE_MIN, SAMPLE_RATE_MAX), 0;
      frame_bytes = channels * bits / 8;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (frame_bytes == 0) return refuse("a damaged WAVE sample: its data comes before its format"), 0;
      if (length < frame_bytes) return refuse("a WAVE sample without a sound"), 0;
      return at + length;
    }
    at += length;
  }
  return refuse("a WAVE sample without data"), 0;
}

SAMPLE *decode_sample(const unsigned char *bytes, std::size_t size)
{
  std::size_t usable = check_wav(bytes, size);
  if (usable == 0) return nullptr;
  return decode_in_memory(bytes, usable, load_wav_pf, "a damaged WAVE sample");
}

// ---------------------------------------------------------------- the game's loads

static bool read_game_file(int file, const char *dir, std::vector<unsigned char> &bytes)
{
  std::string path = dir[0] ? std::string(dir) + "/" + DATA_FILES[file].name : DATA_FILES[file].name;
  return read_data_file(path.c_str(), bytes);
}

BITMAP *load_picture_file(int file, const char *dir)
{
  std::vector<unsigned char> bytes;
  if (!read_game_file(file, dir, bytes)) return nullptr;
  return decode_picture(file, bytes.data(), bytes.size());
}

FONT *load_font_file(int file, const char *dir)
{
  std::vector<unsigned char> bytes;
  if (!read_game_file(file, dir, bytes)) return nullptr;
  return decode_font(file, bytes.data(), bytes.size());
}

SAMPLE *load_sample_file(int file, const char *dir)
{
  std::vector<unsigned char> bytes;
  if (!read_game_file(file, dir, bytes)) return nullptr;
  return decode_sample(bytes.data(), bytes.size());
}
