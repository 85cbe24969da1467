// The data files as the game loads them: the committed files exactly as the library's own
// loaders load them, the art as stored whatever the environment says, and only plain, readable
// files of a sane size read at all. Each kind's checks have a file of their own beside this.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include "desktop/data_file_bytes.h"

namespace {

// A sparse file of the given size.
void truncate_to(const std::string &path, long size)
{
  write_bytes(path, {});
  if (truncate(path.c_str(), size) != 0)
    std::abort();
}

// ---------------------------------------------------------------- the committed files

// Every character of the range, drawn.
std::string font_difference(FONT *a, FONT *b)
{
  if (get_font_range_begin(a, -1) != get_font_range_begin(b, -1) ||
      get_font_range_end(a, -1) != get_font_range_end(b, -1) || text_height(a) != text_height(b))
    return "range or height";
  std::string found;
  for (int c = get_font_range_begin(a, -1); c <= get_font_range_end(a, -1) && found.empty(); c++) {
    char text[8];
    usetc(text + usetc(text, c), 0);
    if (text_length(a, text) != text_length(b, text))
      return "width of U+" + std::to_string(c);
    BITMAP *da = create_bitmap(text_length(a, text) + 1, text_height(a));
    BITMAP *db = create_bitmap(da->w, da->h);
    clear_to_color(da, 0);
    clear_to_color(db, 0);
    textout_ex(da, a, text, 0, 0, makecol(255, 255, 255), -1);
    textout_ex(db, b, text, 0, 0, makecol(255, 255, 255), -1);
    if (!picture_difference(da, db).empty())
      found = "glyph of U+" + std::to_string(c);
    destroy_bitmap(da);
    destroy_bitmap(db);
  }
  return found;
}

std::string sample_difference(SAMPLE *a, SAMPLE *b)
{
  if (a->bits != b->bits || a->stereo != b->stereo || a->freq != b->freq || a->len != b->len)
    return "format or length";
  std::size_t size = a->len * (a->bits / 8) * (a->stereo ? 2 : 1);
  return std::memcmp(a->data, b->data, size) == 0 ? "" : "sound data";
}

// Both loads of one file must have worked and give the same result; both are freed.
template <typename T>
void expect_same_load(T *ours, T *theirs, std::string (*difference)(T *, T *), void (*destroy)(T *), const char *why)
{
  EXPECT_TRUE(ours && theirs) << why;
  if (ours && theirs) {
    EXPECT_EQ("", difference(ours, theirs));
  }
  if (ours)
    destroy(ours);
  if (theirs)
    destroy(theirs);
}

TEST_F(DataFiles, TheCommittedFilesLoadExactlyAsTheLibraryLoadsThem)
{
  for (const data_file &f : DATA_FILES) {
    SCOPED_TRACE(f.name);
    std::string path = asset(f.name);
    switch (f.kind) {
    case PNG_PICTURE: {
      BITMAP *ours = load_data_file(f.name, ASSETS_DIR, decode_picture, &refusal);
      _png_screen_gamma = 0.0;  // as the game reads its art
      expect_same_load(ours, load_png(path.c_str(), default_palette), picture_difference, destroy_bitmap, refusal.why);
      break;
    }
    case PCX_FONT:
      expect_same_load(load_data_file(f.name, ASSETS_DIR, decode_font, &refusal),
                       load_font(path.c_str(), default_palette, nullptr), font_difference, destroy_font, refusal.why);
      break;
    case WAV_SAMPLE:
      expect_same_load(load_data_file(f.name, ASSETS_DIR, decode_sample, &refusal), load_sample(path.c_str()),
                       sample_difference, destroy_sample, refusal.why);
      break;
    }
  }
}

// The empty cell is known by its exact colour: a gamma-corrected sheet would leave none.
TEST_F(DataFiles, TheArtReadsAsStoredWhateverScreenGammaSays)
{
  _png_screen_gamma = 0.0;
  BITMAP *stored = load_png(asset(&art_sheet).c_str(), default_palette);
  ASSERT_NE(stored, nullptr);
  bytes sheet = contents_of(asset(&art_sheet));
  for (const char *gamma : {"1.0", "1.8", "2.4", "nan", "-1", "1e300"}) {
    SCOPED_TRACE(std::string("SCREEN_GAMMA=") + gamma);
    setenv("SCREEN_GAMMA", gamma, 1);
    _png_screen_gamma = -1.0;  // the add-on's own setting: take SCREEN_GAMMA
    BITMAP *b = decode_picture(sheet.data(), sheet.size(), &refusal);
    ASSERT_NE(b, nullptr) << refusal.why;
    EXPECT_EQ("", picture_difference(b, stored));
    EXPECT_TRUE(pixel_is(b, 400, 260, 1, 99, 18)) << "the last cell of level 1 lost the empty colour";
    destroy_bitmap(b);
  }
  destroy_bitmap(stored);
}

// ---------------------------------------------------------------- reading a file

struct read_case {
  const char *what;
  void (*make)(const scratch_dir &dir, const std::string &path);
  const char *reason;  // a part of the reason; nullptr when the file must be read
};

TEST_F(DataFiles, OnlyPlainReadableFilesOfASaneSizeAreRead)
{
  const read_case cases[] = {
      {"a plain file", [](const scratch_dir &, const std::string &p) { write_bytes(p, bytes(10, 'x')); }, nullptr},
      {"a link to a plain file",
       [](const scratch_dir &, const std::string &p) { std::filesystem::create_symlink(asset(&snd_tile), p); },
       nullptr},
      {"the largest file", [](const scratch_dir &, const std::string &p) { truncate_to(p, DATA_FILE_MAX_BYTES); },
       nullptr},
      {"missing", [](const scratch_dir &, const std::string &) {}, "no such file or directory"},
      {"a folder", [](const scratch_dir &, const std::string &p) { std::filesystem::create_directory(p); }, "a folder"},
      {"a named pipe", [](const scratch_dir &, const std::string &p) { mkfifo(p.c_str(), 0644); }, "a named pipe"},
      {"a device", [](const scratch_dir &, const std::string &p) { std::filesystem::create_symlink("/dev/null", p); },
       "a character device"},
      {"a link to nothing",
       [](const scratch_dir &d, const std::string &p) { std::filesystem::create_symlink(d / "none", p); },
       "no such file or directory"},
      {"a path through a file",
       [](const scratch_dir &d, const std::string &p) {
         write_bytes(d / "file", bytes(1));
         std::filesystem::create_symlink(d / "file/x", p);
       },
       "not a directory"},
      {"empty", [](const scratch_dir &, const std::string &p) { write_bytes(p, {}); }, "an empty file"},
      {"too large", [](const scratch_dir &, const std::string &p) { truncate_to(p, DATA_FILE_MAX_BYTES + 1); },
       "too large: 67108865 bytes, at most 67108864"},
  };
  for (const read_case &c : cases) {
    SCOPED_TRACE(c.what);
    scratch_dir dir;
    std::string path = dir / data_file_name(&art_sheet);
    c.make(dir, path);
    bytes got;
    bool read = read_data_file(data_file_name(&art_sheet), dir.path.c_str(), got, &refusal);
    if (!c.reason) {
      EXPECT_TRUE(read) << refusal.why;
      EXPECT_EQ(contents_of(path), got);
    } else {
      EXPECT_FALSE(read);
      EXPECT_TRUE(reason_has(c.reason)) << refusal.why;
    }
  }
}

// Root reads every file whatever its permissions say; without its two ways past them it
// reads as any user does.
bool drop_root_file_access()
{
  __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct caps[2] = {};
  if (syscall(SYS_capget, &head, caps) != 0)
    return false;
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
    caps[cap / 32].effective &= ~(1u << (cap % 32));
  return syscall(SYS_capset, &head, caps) == 0;
}

// Read in a child process, which alone gives up root's file access.
TEST_F(DataFiles, AnUnreadableFileIsNamedSo)
{
  scratch_dir dir;
  std::string path = dir / data_file_name(&snd_tile);
  write_bytes(path, bytes(10));
  chmod(path.c_str(), 0);
  int pipe_ends[2];
  ASSERT_EQ(0, pipe(pipe_ends));
  pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    if (geteuid() == 0 && !drop_root_file_access())
      _exit(2);
    bytes got;
    bool read = read_data_file(data_file_name(&snd_tile), dir.path.c_str(), got, &refusal);
    ssize_t ignored = write(pipe_ends[1], refusal.why, std::strlen(refusal.why));
    (void)ignored;
    _exit(read ? 1 : 0);
  }
  close(pipe_ends[1]);
  char said[sizeof refusal.why] = {};
  ssize_t got = read(pipe_ends[0], said, sizeof said - 1);
  close(pipe_ends[0]);
  int status = -1;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(2, WEXITSTATUS(status)) << "root's file access could not be given up";
  EXPECT_EQ(0, WEXITSTATUS(status)) << "the unreadable file was read";
  EXPECT_EQ("permission denied", std::string(said, got > 0 ? static_cast<std::size_t>(got) : 0));
}

}  // namespace
