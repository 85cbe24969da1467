// The checks that stand between a data file and the library's decoders: what they refuse and
// why, what they let through, and that the committed files load exactly as the library's own
// loaders load them.
#include <allegro.h>
#include <gtest/gtest.h>
#include <loadpng.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/data_files.h"
#include "support/headless.h"

namespace {

using bytes = std::vector<unsigned char>;

// A folder of its own for the files a test makes, removed afterwards.
struct scratch_dir {
  std::string path;
  scratch_dir()
  {
    // mkdtemp writes the unique name over the X's in place, so the template has to be a writable
    // array and not a string literal.
    char tmpl[] = "/tmp/ukladanka-data-XXXXXX";
    path = mkdtemp(tmpl);
  }
  // remove_all deletes a symbolic link itself and not its target. The tests rely on this when they
  // link from the folder to a committed sound file and to /dev/null.
  ~scratch_dir() { std::filesystem::remove_all(path); }
  std::string operator/(const std::string &name) const { return path + "/" + name; }
};

bytes contents_of(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector here, with no error of its own.
  return bytes(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const std::string &path, const bytes &b)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A sparse file of the given size.
void truncate_to(const std::string &path, long size)
{
  // The file must exist before truncate can size it. The grown part is a hole that reads as zeros,
  // so a file of several megabytes is made without writing them. A failure aborts, because the
  // size is the whole point of the cases that use it.
  write_bytes(path, {});
  if (truncate(path.c_str(), size) != 0) std::abort();
}

std::string asset(int file)
{
  return std::string(ASSETS_DIR) + "/" + DATA_FILES[file].name;
}

// Writes the low size bytes of v, lowest first, as PCX and WAVE headers store their fields: 2048
// in two bytes becomes 0x00 0x08. The vector must already reach at + size, since indexing does not
// grow it.
void put_le(bytes &b, std::size_t at, std::uint32_t v, int size)
{
  for (int i = 0; i < size; i++) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// PNG stores its numbers highest byte first: 750 becomes 00 00 02 EE.
void put_be32(bytes &b, std::size_t at, std::uint32_t v)
{
  for (int i = 0; i < 4; i++) b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

bool reason_has(const char *part)
{
  return std::strstr(data_file_reason, part) != nullptr;
}

// Starts the headless library before each test and clears SCREEN_GAMMA on both sides of it, so a
// value one test sets does not reach the next, even if an assertion ended that test early.
class DataFiles : public ::testing::Test {
protected:
  // The library's own loads, the reference here, take SCREEN_GAMMA from the environment.
  void SetUp() override
  {
    start_headless_library();
    unsetenv("SCREEN_GAMMA");
  }
  void TearDown() override { unsetenv("SCREEN_GAMMA"); }
};

// ---------------------------------------------------------------- the committed files

// Every pixel, with the size and depth.
std::string picture_difference(BITMAP *a, BITMAP *b)
{
  // Size and depth come first because getpixel returns a value in the bitmap's own pixel format:
  // two values can be compared only at equal depth, and the loops use the bounds of a for both.
  if (a->w != b->w || a->h != b->h || bitmap_color_depth(a) != bitmap_color_depth(b)) return "size or depth";
  for (int y = 0; y < a->h; y++) {
    for (int x = 0; x < a->w; x++) {
      if (getpixel(a, x, y) != getpixel(b, x, y)) return "pixel " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  return "";
}

// Every character of the range, drawn.
std::string font_difference(FONT *a, FONT *b)
{
  // A range number of -1 asks for the bounds of the whole font and not of one of its ranges.
  if (get_font_range_begin(a, -1) != get_font_range_begin(b, -1) ||
      get_font_range_end(a, -1) != get_font_range_end(b, -1) || text_height(a) != text_height(b))
    return "range or height";
  // A difference is kept here and ends the loop through its condition, so both bitmaps of that
  // round are still destroyed before the return.
  std::string found;
  for (int c = get_font_range_begin(a, -1); c <= get_font_range_end(a, -1) && found.empty(); c++) {
    char text[8];
    // The inner usetc returns how many bytes the character took, which is where the terminating
    // zero goes. The character may take several bytes in the library's text encoding.
    usetc(text + usetc(text, c), 0);
    // Returning straight away is possible here because this round has not made its bitmaps yet.
    if (text_length(a, text) != text_length(b, text)) return "width of U+" + std::to_string(c);
    // The extra column keeps the bitmap at least one pixel wide for a glyph of no width.
    BITMAP *da = create_bitmap(text_length(a, text) + 1, text_height(a));
    BITMAP *db = create_bitmap(da->w, da->h);
    clear_to_color(da, 0);
    clear_to_color(db, 0);
    // A background of -1 leaves the pixels around the ink untouched, so both bitmaps must be
    // cleared to the same colour first.
    textout_ex(da, a, text, 0, 0, makecol(255, 255, 255), -1);
    textout_ex(db, b, text, 0, 0, makecol(255, 255, 255), -1);
    if (!picture_difference(da, db).empty()) found = "glyph of U+" + std::to_string(c);
    destroy_bitmap(da);
    destroy_bitmap(db);
  }
  return found;
}

std::string sample_difference(SAMPLE *a, SAMPLE *b)
{
  if (a->bits != b->bits || a->stereo != b->stereo || a->freq != b->freq || a->len != b->len)
    return "format or length";
  // The library's len counts moments of sound, not bytes: 200 of them are 400 bytes in 16-bit mono
  // and also in 8-bit stereo. The formats were found equal above, so one size serves both buffers.
  std::size_t size = a->len * (a->bits / 8) * (a->stereo ? 2 : 1);
  return std::memcmp(a->data, b->data, size) == 0 ? "" : "sound data";
}

// Both loads of one file must have worked and give the same result; both are freed.
template <typename T>
void expect_same_load(T *ours, T *theirs, std::string (*difference)(T *, T *), void (*destroy)(T *))
{
  // An EXPECT and not an ASSERT: when just one load worked, the function must go on to free that
  // one.
  EXPECT_TRUE(ours && theirs) << data_file_reason;
  if (ours && theirs) {
    EXPECT_EQ("", difference(ours, theirs));
  }
  if (ours) destroy(ours);
  if (theirs) destroy(theirs);
}

TEST_F(DataFiles, TheCommittedFilesLoadExactlyAsTheLibraryLoadsThem)
{
  // Walks the whole table of data files, and the kind of each entry picks the pair of loaders to
  // compare and the matching comparison and destroy functions.
  for (int file = 0; file < DATA_FILE_COUNT; file++) {
    SCOPED_TRACE(DATA_FILES[file].name);
    std::string path = asset(file);
    switch (DATA_FILES[file].kind) {
    case PNG_PICTURE: {
      BITMAP *ours = load_picture_file(file, ASSETS_DIR);
      // This setting is a global that outlives a test, and another test here changes it, so it is
      // set again before each reference load.
      _png_screen_gamma = -1.0;  // the add-on's own setting, as the library starts
      expect_same_load(ours, load_png(path.c_str(), default_palette), picture_difference, destroy_bitmap);
      break;
    }
    case PCX_FONT:
      expect_same_load(load_font_file(file, ASSETS_DIR), load_font(path.c_str(), default_palette, nullptr),
                       font_difference, destroy_font);
      break;
    case WAV_SAMPLE:
      expect_same_load(load_sample_file(file, ASSETS_DIR), load_sample(path.c_str()), sample_difference,
                       destroy_sample);
      break;
    }
  }
}

// The empty cell is known by its exact colour: a gamma-corrected sheet would leave none.
TEST_F(DataFiles, TheArtReadsAsStoredWhateverScreenGammaSays)
{
  // A screen gamma of 0 turns the add-on's correction off, which makes this load the reference:
  // the pixels as the file stores them.
  _png_screen_gamma = 0.0;
  BITMAP *stored = load_png(asset(ART_SHEET_FILE).c_str(), default_palette);
  ASSERT_NE(stored, nullptr);
  bytes sheet = contents_of(asset(ART_SHEET_FILE));
  // Besides ordinary gammas the list holds texts that parse as numbers but are no usable gamma:
  // not a number, a negative one and a huge one.
  for (const char *gamma : {"1.0", "1.8", "2.4", "nan", "-1", "1e300"}) {
    SCOPED_TRACE(std::string("SCREEN_GAMMA=") + gamma);
    setenv("SCREEN_GAMMA", gamma, 1);
    _png_screen_gamma = -1.0;  // the add-on's own setting: take SCREEN_GAMMA
    BITMAP *b = decode_picture(ART_SHEET_FILE, sheet.data(), sheet.size());
    ASSERT_NE(b, nullptr) << data_file_reason;
    EXPECT_EQ("", picture_difference(b, stored));
    EXPECT_TRUE(pixel_is(b, 400, 260, 1, 99, 18)) << "the last cell of level 1 lost the empty colour";
    destroy_bitmap(b);
  }
  destroy_bitmap(stored);
}

// ---------------------------------------------------------------- reading a file

struct read_case {
  // One way of putting something at a path. The make functions are lambdas without captures, so
  // they fit a plain function pointer, and they also get the folder because some need a second
  // name in it.
  const char *what;
  void (*make)(const scratch_dir &dir, const std::string &path);
  const char *reason;  // a part of the reason; nullptr when the file must be read
};

TEST_F(DataFiles, OnlyPlainReadableFilesOfASaneSizeAreRead)
{
  // The two size cases sit on either side of the limit: 8388608 bytes are read and 8388609 are
  // refused. Nothing ever writes to the named pipe, so a reader that opened it in the ordinary
  // blocking way would hang here instead of failing.
  const read_case cases[] = {
    {"a plain file", [](const scratch_dir &, const std::string &p) { write_bytes(p, bytes(10, 'x')); }, nullptr},
    {"a link to a plain file",
     [](const scratch_dir &, const std::string &p) { std::filesystem::create_symlink(asset(TILE_SOUND_FILE), p); },
     nullptr},
    {"the largest file", [](const scratch_dir &, const std::string &p) { truncate_to(p, DATA_FILE_MAX_BYTES); }, nullptr},
    {"missing", [](const scratch_dir &, const std::string &) {}, "no such file or directory"},
    {"a folder", [](const scratch_dir &, const std::string &p) { std::filesystem::create_directory(p); }, "a folder"},
    {"a named pipe", [](const scratch_dir &, const std::string &p) { mkfifo(p.c_str(), 0644); }, "a named pipe"},
    {"a device",
     [](const scratch_dir &, const std::string &p) { std::filesystem::create_symlink("/dev/null", p); },
     "a character device"},
    {"a link to nothing",
     [](const scratch_dir &d, const std::string &p) { std::filesystem::create_symlink(d / "none", p); },
     "no such file or directory"},
    {"a path through a file",
     [](const scratch_dir &d, const std::string &p) {
       // The link leads to a name below a plain file of one byte, so resolving it fails with "not
       // a directory" and not with "no such file".
       write_bytes(d / "file", bytes(1));
       std::filesystem::create_symlink(d / "file/x", p);
     },
     "not a directory"},
    {"empty", [](const scratch_dir &, const std::string &p) { write_bytes(p, {}); }, "an empty file"},
    {"too large", [](const scratch_dir &, const std::string &p) { truncate_to(p, DATA_FILE_MAX_BYTES + 1); },
     "too large: 8388609 bytes"},
  };
  for (const read_case &c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so the path is free when make runs: creating a link, a folder or
    // a pipe fails where something already exists.
    scratch_dir dir;
    std::string path = dir / "cgr.png";
    c.make(dir, path);
    bytes got;
    bool read = read_data_file(path.c_str(), got);
    if (!c.reason) {
      EXPECT_TRUE(read) << data_file_reason;
      EXPECT_EQ(contents_of(path), got);
    } else {
      EXPECT_FALSE(read);
      EXPECT_TRUE(reason_has(c.reason)) << data_file_reason;
    }
  }
}

// Root reads every file whatever its permissions say; without its two ways past them it
// reads as any user does.
bool drop_root_file_access()
{
  // Pid 0 means the caller itself. Version 3 of this interface splits the capabilities over two
  // 32-bit words, hence the two caps entries.
  __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct caps[2] = {};
  if (syscall(SYS_capget, &head, caps) != 0) return false;
  // The current sets are read first so that only these two bits change. Capability number cap
  // lives in word cap / 32 at bit cap % 32; numbers 1 and 2 are both in word 0. Only the effective
  // set is cleared, as that is the one the kernel checks.
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) caps[cap / 32].effective &= ~(1u << (cap % 32));
  return syscall(SYS_capset, &head, caps) == 0;
}

// Read in a child process, which alone gives up root's file access.
TEST_F(DataFiles, AnUnreadableFileIsNamedSo)
{
  scratch_dir dir;
  std::string path = dir / "s3.wav";
  write_bytes(path, bytes(10));
  // With no permission bits at all, even the file's owner may not read it.
  chmod(path.c_str(), 0);
  int pipe_ends[2];
  ASSERT_EQ(0, pipe(pipe_ends));
  pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    // Exit codes tell the parent what happened: 2 for access that could not be given up, 1 for a
    // file that was read, 0 for a refusal. _exit leaves without running destructors, so the child
    // does not delete the scratch folder that the parent still owns.
    if (geteuid() == 0 && !drop_root_file_access()) _exit(2);
    bytes got;
    bool read = read_data_file(path.c_str(), got);
    // After the fork the child fills its own copy of data_file_reason, which the parent cannot
    // see, so the text travels through the pipe.
    ssize_t ignored = write(pipe_ends[1], data_file_reason, std::strlen(data_file_reason));
    (void)ignored;
    _exit(read ? 1 : 0);
  }
  // The parent must close its own writing end before it reads. Otherwise a child that leaves with
  // code 2 and writes nothing would never bring the end of the pipe, and the read would wait for
  // ever.
  close(pipe_ends[1]);
  // As large as the reason buffer itself, with the last byte kept back as a terminator.
  char said[sizeof data_file_reason] = {};
  ssize_t got = read(pipe_ends[0], said, sizeof said - 1);
  close(pipe_ends[0]);
  int status = -1;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(2, WEXITSTATUS(status)) << "root's file access could not be given up";
  EXPECT_EQ(0, WEXITSTATUS(status)) << "the unreadable file was read";
  // A failed read (-1) or an empty one (0) becomes an empty string, which then fails the
  // comparison.
  EXPECT_EQ("permission denied", std::string(said, got > 0 ? static_cast<std::size_t>(got) : 0));
}

// ---------------------------------------------------------------- pictures

// A PNG that ends after its header: all that a reader trusting the header needs.
bytes png_header(std::uint32_t w, std::uint32_t h)
{
  // The eight signature bytes, then the header chunk's length (13) and its type. The width follows
  // at offset 16 and the height at 20.
  bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // 33 is 8 for the signature plus 25 for the header chunk: length 4, type 4, body 13 and check
  // sum 4. The check sum stays zero.
  b.resize(33);
  put_be32(b, 16, w);
  put_be32(b, 20, h);
  b[24] = 8;  // bits a channel
  b[25] = 2;  // RGB
  return b;
}

struct size_case {
  int file;
  std::uint32_t w, h;
  bool within;
};

// Sizes within the bounds get past the check to the decoder, which finds no picture data.
TEST_F(DataFiles, PicturesOutsideTheirBoundsAreRefusedFromTheirHeader)
{
  // Each file has bounds of its own: 750x522 to 1500x1044 for the sheet and 1110x262 to 2220x524
  // for the strip, and one pixel less or more on a side is refused. The huge sizes matter for
  // arithmetic: 65536x21846 at three bytes a pixel is 4295098368, which wraps to 131072 in 32
  // bits.
  const size_case cases[] = {
    {ART_SHEET_FILE, 750, 522, true},      {ART_SHEET_FILE, 1500, 1044, true},
    {ART_SHEET_FILE, 749, 522, false},     {ART_SHEET_FILE, 750, 521, false},
    {ART_SHEET_FILE, 1501, 1044, false},   {ART_SHEET_FILE, 1500, 1045, false},
    {ART_SHEET_FILE, 300, 200, false},     {ART_SHEET_FILE, 1, 1, false},
    {ART_SHEET_FILE, 750, 360, false},     {ART_SHEET_FILE, 0, 0, false},
    {ART_SHEET_FILE, 27000, 27000, false}, {ART_SHEET_FILE, 65536, 21846, false},
    {ART_SHEET_FILE, 1000000, 716, false}, {ART_SHEET_FILE, 0xffffffffu, 0xffffffffu, false},
    {INSERT_STRIP_FILE, 1110, 262, true},  {INSERT_STRIP_FILE, 2220, 524, true},
    {INSERT_STRIP_FILE, 1109, 262, false}, {INSERT_STRIP_FILE, 750, 522, false},
    {INSERT_STRIP_FILE, 30000, 30000, false},
  };
  for (const size_case &c : cases) {
    std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
    SCOPED_TRACE(std::string(DATA_FILES[c.file].name) + " " + size);
    bytes b = png_header(c.w, c.h);
    // The result is null in every case, because even a good header has no picture behind it. Only
    // the reason shows whether the size check or the decoder refused it.
    EXPECT_EQ(nullptr, decode_picture(c.file, b.data(), b.size()));
    if (c.within)
      EXPECT_STREQ("a damaged PNG picture", data_file_reason);
    else
      EXPECT_TRUE(reason_has((" of " + size + " pixels").c_str())) << data_file_reason;
  }
}

TEST_F(DataFiles, FilesThatAreNoPNGAreRefusedAsSuch)
{
  // Each case spoils one byte of a good header: offset 1 is the P of the signature, 11 the lowest
  // byte of the header chunk's length, and 12 the first letter of its type.
  struct spoil_case {
    const char *what;
    std::size_t at;
    unsigned char value;
  } cases[] = {
    {"another signature", 1, 'J'}, {"a header of 14 bytes", 11, 14}, {"another first chunk", 12, 'i'},
  };
  for (const spoil_case &c : cases) {
    SCOPED_TRACE(c.what);
    bytes b = png_header(750, 522);
    b[c.at] = c.value;
    EXPECT_EQ(nullptr, decode_picture(ART_SHEET_FILE, b.data(), b.size()));
    EXPECT_STREQ("not a PNG picture", data_file_reason);
  }
  bytes cut = png_header(750, 522);
  // One byte short of the 33 that the signature and a whole header chunk take.
  cut.resize(32);
  EXPECT_EQ(nullptr, decode_picture(ART_SHEET_FILE, cut.data(), cut.size()));
  EXPECT_STREQ("not a PNG picture", data_file_reason);
}

// The PNG add-on would keep the bitmap it had made for such a picture: the sanitizer's leak
// check, which the headless tests run under, sees that.
TEST_F(DataFiles, APictureDamagedInItsPixelsIsRefused)
{
  const bytes sheet = contents_of(asset(ART_SHEET_FILE));
  const std::size_t pixels = 8 + 25 + 12;  // signature, header chunk, the start of the first pixel chunk
  // The PNG library sets aside what a chunk declares before reading it: here 150 MB.
  const unsigned char huge_text[] = {0x09, 0x09, 0x09, 0x38, 'z', 'T', 'X', 't', 'k', 0, 0};
  // Two kinds of damage with two reasons. A chunk whose declared length passes the end of the file
  // is reported as such; where the chunk lengths still fit, the decoder has to find the fault. The
  // end chunk takes 12 bytes, so sheet.size() - 12 cuts just before it, and one byte earlier is
  // the last check sum byte of the chunk in front of it.
  struct damage_case {
    const char *what;
    std::size_t cut_at;   // 0: whole
    std::size_t flip_at;  // 0: no byte flipped
    bool with_huge_text;
    const char *reason;
  } cases[] = {
    {"cut short in its pixels", sheet.size() * 3 / 5, 0, false, "a chunk runs past the end"},
    {"a chunk declaring 150 MB", 0, 0, true, "a chunk runs past the end"},
    {"cut before its end chunk", sheet.size() - 12, 0, false, "a damaged PNG picture"},
    {"a pixel byte changed", 0, pixels + 1000, false, "a damaged PNG picture"},
    {"a pixel chunk's check sum changed", 0, sheet.size() - 12 - 1, false, "a damaged PNG picture"},
  };
  for (const damage_case &c : cases) {
    SCOPED_TRACE(c.what);
    bytes b = sheet;
    if (c.cut_at) b.resize(c.cut_at);
    // An exclusive or with a value other than zero changes the byte whatever it held.
    if (c.flip_at) b[c.flip_at] ^= 0x55;
    // Offset 33 is right behind the header chunk. The inserted chunk declares 0x09090938 bytes,
    // 151587128, of which the file holds only a small part.
    if (c.with_huge_text) b.insert(b.begin() + 33, std::begin(huge_text), std::end(huge_text));
    EXPECT_EQ(nullptr, decode_picture(ART_SHEET_FILE, b.data(), b.size()));
    EXPECT_TRUE(reason_has(c.reason)) << data_file_reason;
  }
}

// The PNG library prints its own warning about a damaged side chunk; the game says nothing
// about a picture it can use.
TEST_F(DataFiles, APNGLibraryWarningDoesNotReachStderr)
{
  bytes sheet = contents_of(asset(ART_SHEET_FILE));
  const unsigned char bad_text[] = {0, 0, 0, 3, 't', 'E', 'X', 't', 'a', 0, 'b', 0, 0, 0, 0};
  // The inserted chunk is whole, with three bytes of text as declared, but its check sum is left
  // at zero. The lower-case first letter of tEXt marks a chunk that a reader may do without, so
  // the picture can still be used.
  sheet.insert(sheet.begin() + 33, std::begin(bad_text), std::end(bad_text));
  testing::internal::CaptureStderr();
  BITMAP *b = decode_picture(ART_SHEET_FILE, sheet.data(), sheet.size());
  // Ends the capture before any assertion can leave the test, so later messages reach the real
  // stderr again.
  std::string said = testing::internal::GetCapturedStderr();
  ASSERT_NE(b, nullptr) << data_file_reason;
  EXPECT_EQ(ART_SHEET_MIN_W, b->w);
  EXPECT_EQ("", said);
  destroy_bitmap(b);
}

// ---------------------------------------------------------------- fonts

// A glyph grid as the library's font grabbing reads it: cells of glyph ground 0 framed by the
// separator colour, per_row cells to a row, each w x h with one ink pixel.
BITMAP *glyph_grid(int depth, int cells, int per_row, int w, int h)
{
  // Rounds up so that a short last row counts: 7 cells at 4 to a row give (7 + 3) / 4 = 2 rows.
  int rows = (cells + per_row - 1) / per_row;
  // Every cell brings one separator line on its right and below, and the leading 1 is the line at
  // the left and top. With 20 cells of width 9 to a row the grid is 1 + 20 * 10 = 201 pixels wide.
  BITMAP *grid = create_bitmap_ex(depth, 1 + std::min(cells, per_row) * (w + 1), 1 + rows * (h + 1));
  int separator = depth == 8 ? 255 : makecol_depth(depth, 255, 255, 0);
  int ink = depth == 8 ? 1 : makecol_depth(depth, 255, 255, 255);
  clear_to_color(grid, separator);
  for (int i = 0; i < cells; i++) {
    int x = 1 + (i % per_row) * (w + 1), y = 1 + (i / per_row) * (h + 1);
    rectfill(grid, x, y, x + w - 1, y + h - 1, 0);
    // The ink moves one column with each cell, so neighbouring glyphs differ when cells are wider
    // than one pixel.
    putpixel(grid, x + i % w, y + h / 2, ink);
  }
  return grid;
}

// Takes over the grid and destroys it, so callers can pass a fresh one straight in. The bytes are
// read back before the scratch folder goes out of scope and is removed.
bytes pcx_of(BITMAP *grid)
{
  scratch_dir dir;
  save_pcx((dir / "grid.pcx").c_str(), grid, default_palette);
  destroy_bitmap(grid);
  return contents_of(dir / "grid.pcx");
}

// One header field to overwrite in a good PCX file, and the reason this must bring.
struct header_case {
  const char *what;
  std::size_t at;
  int size;  // bytes of the field
  unsigned value;
  const char *reason;
};

TEST_F(DataFiles, FontGridsTheLibraryCannotGrabAreRefused)
{
  // A grid of every glyph the texts need, 20 cells to a row: 201 x 127 pixels.
  const bytes good = pcx_of(glyph_grid(8, FONT_GLYPHS_MIN, 20, 9, 6));
  // The bounds at offsets 4, 6, 8 and 10 are left, top, right and bottom, with the last pixel
  // included, so the good grid has 0, 0, 200, 126. Left 300 gives 200 - 300 + 1 = -99 columns, and
  // top 127 gives 126 - 127 + 1 = 0 rows. Offset 66 holds the bytes of a row, where 200 is one too
  // few for 201 pixels.
  const header_case cases[] = {
    {"not made by a PCX writer", 0, 1, 0, "not a PCX picture"},
    {"not run-length coded", 2, 1, 0, "not a PCX picture"},
    {"4 bits a plane", 3, 1, 4, "not a PCX picture"},
    {"two planes", 65, 1, 2, "not a PCX picture"},
    {"zero height", 6, 2, 127, "of 201x0 pixels"},
    {"inverted bounds", 4, 2, 300, "of -99x127 pixels"},
    {"too wide", 8, 2, 2048, "of 2049x127 pixels"},
    {"too high", 10, 2, 30000, "of 201x30001 pixels"},
    {"rows of 0 bytes", 66, 2, 0, "rows of 0 bytes"},
    {"rows shorter than the picture", 66, 2, 200, "rows of 200 bytes"},
    {"rows far longer than any picture", 66, 2, 65535, "rows of 65535 bytes"},
  };
  for (const header_case &c : cases) {
    SCOPED_TRACE(c.what);
    bytes b = good;
    put_le(b, c.at, c.value, c.size);
    EXPECT_EQ(nullptr, decode_font(LARGE_FONT_FILE, b.data(), b.size()));
    EXPECT_TRUE(reason_has(c.reason)) << data_file_reason;
  }
  // A PCX header takes 128 bytes, so this is one short of it.
  bytes cut(good.begin(), good.begin() + 127);
  EXPECT_EQ(nullptr, decode_font(LARGE_FONT_FILE, cut.data(), cut.size()));
  EXPECT_TRUE(reason_has("not a PCX picture")) << data_file_reason;
}

struct grid_case {
  const char *what;
  int depth, cells, per_row, w, h;
  const char *reason;  // nullptr when the font must load
};

TEST_F(DataFiles, AFontNeedsAGlyphForEveryCharacterTheTextsDraw)
{
  // The limits are tested from both sides: FONT_GLYPHS_MIN glyphs load and one fewer, 348, is
  // refused, as is one more than the 4096 of FONT_GLYPHS_MAX. The true colour grid has 352 cells
  // at 30 to a row, so its last row is short.
  const grid_case cases[] = {
    {"a grid of every glyph needed", 8, FONT_GLYPHS_MIN, 20, 9, 6, nullptr},
    {"a grid in true colour", 24, 352, 30, 5, 7, nullptr},
    {"one glyph short", 8, FONT_GLYPHS_MIN - 1, 20, 9, 6, "of 348 glyphs"},
    {"one plain colour", 8, 0, 1, 185, 373, "of 0 glyphs"},
    {"a single pixel", 8, 0, 1, 0, -1, "of 0 glyphs"},
    {"a single glyph", 8, 1, 1, 3, 3, "of 1 glyphs"},
    {"more glyphs than any font holds", 8, FONT_GLYPHS_MAX + 1, 64, 1, 1, "more than 4096 glyphs"},
  };
  for (const grid_case &c : cases) {
    SCOPED_TRACE(c.what);
    bytes b = pcx_of(glyph_grid(c.depth, c.cells, c.per_row, c.w, c.h));
    FONT *f = decode_font(LARGE_FONT_FILE, b.data(), b.size());
    if (c.reason) {
      EXPECT_EQ(nullptr, f);
      EXPECT_TRUE(reason_has(c.reason)) << data_file_reason;
    } else {
      ASSERT_NE(nullptr, f) << data_file_reason;
      EXPECT_EQ(FONT_FIRST_CHAR, get_font_range_begin(f, -1));
      // The glyphs are numbered without a gap from FONT_FIRST_CHAR, so the last character also
      // proves how many were loaded.
      EXPECT_EQ(FONT_FIRST_CHAR + c.cells - 1, get_font_range_end(f, -1));
      destroy_font(f);
    }
  }
}

// The count that decides whether the library may grab a grid must be the library's own.
TEST_F(DataFiles, GlyphCellsAreCountedAsTheLibraryFindsThem)
{
  // The bitmaps are made while the table is filled, and the loop below destroys each one after its
  // comparison.
  struct count_case {
    const char *what;
    BITMAP *grid;
  } cases[] = {
    {"three cells", glyph_grid(8, 3, 3, 4, 4)},
    {"two rows, the last one short", glyph_grid(8, 7, 4, 2, 5)},
    {"true colour", glyph_grid(24, 5, 2, 3, 3)},
    {"cells one pixel wide", glyph_grid(8, 40, 40, 1, 2)},
    {"the committed large font", load_pcx(asset(LARGE_FONT_FILE).c_str(), nullptr)},
    {"the committed small font", load_pcx(asset(SMALL_FONT_FILE).c_str(), nullptr)},
  };
  // A cell whose glyph draws in the separator colour, and a row cut off at the right.
  putpixel(cases[0].grid, 2, 2, 255);
  // This grid is 13 pixels wide and its fourth cell covers columns 10 and 11. Filling columns 11
  // and 12 down to row 3 with glyph ground removes the separator at the right of that cell's upper
  // part, and also above its second column.
  rectfill(cases[1].grid, cases[1].grid->w - 2, 0, cases[1].grid->w - 1, 3, 0);
  for (const count_case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(nullptr, c.grid);
    FONT *f = grab_font_from_bitmap(c.grid);
    // The library's count is derived from the character range of the font it grabbed, last minus
    // first plus one. The 1 << 20 passed to count_glyph_cells is far above the 40 cells of the
    // largest grid made here.
    EXPECT_EQ(get_font_range_end(f, -1) - FONT_FIRST_CHAR + 1, count_glyph_cells(c.grid, 1 << 20));
    destroy_font(f);
    destroy_bitmap(c.grid);
  }
}

// ---------------------------------------------------------------- samples

bytes chunk(const char *id, const bytes &body, std::uint32_t declared)
{
  // Exactly four characters of id are copied. The declared length is separate from the body so
  // that a test can make a chunk claim more than it holds. No padding byte follows an odd body: a
  // LIST of 3 bytes takes 11, and the next chunk starts right behind it.
  bytes b(id, id + 4);
  b.resize(8);
  put_le(b, 4, declared, 4);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

bytes chunk(const char *id, const bytes &body)
{
  // The honest form, which declares the length the body really has.
  return chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

bytes format(unsigned pcm, unsigned channels, std::uint32_t rate, unsigned bits, std::size_t size = 16)
{
  bytes b(16);
  put_le(b, 0, pcm, 2);
  put_le(b, 2, channels, 2);
  put_le(b, 4, rate, 4);
  // The two derived fields are the bytes a second and the bytes of one moment of sound over all
  // channels: 22050 Hz, mono, 16 bits give 44100 and 2.
  put_le(b, 8, rate * channels * bits / 8, 4);
  put_le(b, 12, channels * bits / 8, 2);
  put_le(b, 14, bits, 2);
  // A size of 18 appends two zero bytes, as a longer format chunk has; a size of 14 cuts off the
  // field with the bits, leaving the chunk too short.
  b.resize(size);
  return b;
}

bytes riff(std::initializer_list<bytes> chunks)
{
  bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const bytes &c : chunks) b.insert(b.end(), c.begin(), c.end());
  // The RIFF size counts everything after its own eight bytes of id and size, so it can be filled
  // in only once all chunks are in place.
  put_le(b, 4, static_cast<std::uint32_t>(b.size() - 8), 4);
  return b;
}

// len counts moments of sound and not bytes. Refused cases give 0 for len and freq, which are then
// not looked at.
struct wav_case {
  const char *what;
  bytes file;
  const char *reason;  // nullptr when the sample must load
  int len, freq;       // the loaded sample's
};

TEST_F(DataFiles, SamplesTheLibraryWouldMisreadAreRefused)
{
  // 400 bytes of data make 200 moments in 16-bit mono or 8-bit stereo, and 400 in 8-bit mono.
  const bytes tone(400, 0x40);
  bytes not_wave = riff({chunk("fmt ", format(1, 1, 22050, 16)), chunk("data", tone)});
  // Offset 8 holds the form type, so the file remains RIFF with good chunks and only the word WAVE
  // is gone.
  std::memcpy(&not_wave[8], "AVI ", 4);
  // The rates 1000 and 192000 load, while 999 and 192001 are refused. A false length matters only
  // in the data chunk that is used: the second one claiming 2 GB does no harm after a good first
  // one, but the same claim in the only one is refused. Three bytes of 16-bit stereo are less than
  // the four that one moment needs.
  const wav_case cases[] = {
    {"16-bit mono", riff({chunk("fmt ", format(1, 1, 22050, 16)), chunk("data", tone)}), nullptr, 200, 22050},
    {"8-bit stereo", riff({chunk("fmt ", format(1, 2, 8000, 8)), chunk("data", tone)}), nullptr, 200, 8000},
    {"the slowest rate", riff({chunk("fmt ", format(1, 1, 1000, 8)), chunk("data", tone)}), nullptr, 400, 1000},
    {"the fastest rate", riff({chunk("fmt ", format(1, 1, 192000, 8)), chunk("data", tone)}), nullptr, 400, 192000},
    {"a long format chunk and a chunk of odd length",
     riff({chunk("LIST", bytes(3)), chunk("fmt ", format(1, 1, 22050, 16, 18)), chunk("data", tone)}), nullptr, 200,
     22050},
    {"a second data chunk claiming 2 GB",
     riff({chunk("fmt ", format(1, 1, 22050, 16)), chunk("data", tone), chunk("data", tone, 0x7ffffffe)}), nullptr,
     200, 22050},
    {"not RIFF", bytes(64, 'x'), "not a WAVE sample", 0, 0},
    {"RIFF but not WAVE", not_wave, "not a WAVE sample", 0, 0},
    {"no data", riff({chunk("fmt ", format(1, 1, 22050, 16))}), "without data", 0, 0},
    {"data before its format", riff({chunk("data", tone), chunk("fmt ", format(1, 1, 22050, 16))}),
     "data comes before its format", 0, 0},
    {"data claiming 2 GB", riff({chunk("fmt ", format(1, 1, 22050, 16)), chunk("data", tone, 0x7ffffffe)}),
     "runs past the end", 0, 0},
    {"data of less than one sound", riff({chunk("fmt ", format(1, 2, 22050, 16)), chunk("data", bytes(3))}),
     "without a sound", 0, 0},
    {"a short format chunk", riff({chunk("fmt ", format(1, 1, 22050, 16, 14)), chunk("data", tone)}),
     "format chunk is short", 0, 0},
    {"floating point", riff({chunk("fmt ", format(3, 1, 22050, 32)), chunk("data", tone)}), "not in 8- or 16-bit",
     0, 0},
    {"three channels", riff({chunk("fmt ", format(1, 3, 22050, 16)), chunk("data", tone)}), "not in 8- or 16-bit",
     0, 0},
    {"24 bits", riff({chunk("fmt ", format(1, 1, 22050, 24)), chunk("data", tone)}), "not in 8- or 16-bit", 0, 0},
    {"0 Hz", riff({chunk("fmt ", format(1, 1, 0, 16)), chunk("data", tone)}), "at 0 Hz", 0, 0},
    {"999 Hz", riff({chunk("fmt ", format(1, 1, 999, 16)), chunk("data", tone)}), "at 999 Hz", 0, 0},
    {"192001 Hz", riff({chunk("fmt ", format(1, 1, 192001, 16)), chunk("data", tone)}), "at 192001 Hz", 0, 0},
  };
  for (const wav_case &c : cases) {
    SCOPED_TRACE(c.what);
    SAMPLE *s = decode_sample(c.file.data(), c.file.size());
    if (c.reason) {
      EXPECT_EQ(nullptr, s);
      EXPECT_TRUE(reason_has(c.reason)) << data_file_reason;
    } else {
      ASSERT_NE(nullptr, s) << data_file_reason;
      // The library keeps len unsigned, so it is cast to compare it with the table's int.
      EXPECT_EQ(c.len, static_cast<int>(s->len));
      EXPECT_EQ(c.freq, s->freq);
      destroy_sample(s);
    }
  }
}

}  // namespace
