// The generator, run afresh, writes exactly the data files that are committed: same pixels,
// same palettes and fonts, same sample values. A change to the art without regenerating the
// committed copies fails here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "asset_rules.h"
#include "shell/resources.h"

namespace {

// A fresh directory for this run, removed at the end.
struct scratch_dir {
  std::string path;
  scratch_dir()
  {
    char name[] = "/tmp/make_assets_test_XXXXXX";
    path = mkdtemp(name) ? name : "";
  }
  ~scratch_dir()
  {
    if (!path.empty())
      std::filesystem::remove_all(path);
  }
};

// Pixel-by-pixel equality of two pictures as the library decodes them.
std::string compare_pictures(BITMAP *a, BITMAP *b)
{
  if (!a || !b)
    return "picture missing";
  if (a->w != b->w || a->h != b->h || bitmap_color_depth(a) != bitmap_color_depth(b))
    return "size differs";
  for (int y = 0; y < a->h; y++)
    for (int x = 0; x < a->w; x++)
      if (getpixel(a, x, y) != getpixel(b, x, y))
        return "differs at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "";
}

// Font grids are read as the 8-bit images they are, palette included.
std::string compare_grids(const std::string &file, const std::string &fresh_dir)
{
  int conv = get_color_conversion();
  set_color_conversion(COLORCONV_NONE);
  PALETTE pa, pb;
  BITMAP *a = load_bitmap((std::string(ASSETS_DIR) + "/" + file).c_str(), pa);
  BITMAP *b = load_bitmap((fresh_dir + "/" + file).c_str(), pb);
  set_color_conversion(conv);
  std::string result = compare_pictures(a, b);
  for (int i = 0; result.empty() && i < PAL_SIZE; i++)
    if (pa[i].r != pb[i].r || pa[i].g != pb[i].g || pa[i].b != pb[i].b)
      result = "palette differs";
  if (a)
    destroy_bitmap(a);
  if (b)
    destroy_bitmap(b);
  return result;
}

std::string compare_samples(const std::string &file, const std::string &fresh_dir)
{
  SAMPLE *a = load_game_sample(file), *b = load_game_sample(file, fresh_dir);
  std::string result;
  if (!a || !b)
    result = "sample missing";
  else if (a->bits != b->bits || a->stereo != b->stereo || a->freq != b->freq || a->len != b->len)
    result = "format or length differs";
  else
    for (unsigned long i = 0; result.empty() && i < a->len; i++)
      if (static_cast<unsigned short *>(a->data)[i] != static_cast<unsigned short *>(b->data)[i])
        result = "differs at sample " + std::to_string(i);
  if (a)
    destroy_sample(a);
  if (b)
    destroy_sample(b);
  return result;
}

TEST(Generator, RewritesTheCommittedFilesExactly)
{
  scratch_dir dir;
  ASSERT_FALSE(dir.path.empty());
  ASSERT_EQ(std::system((std::string("'") + MAKE_ASSETS_EXE + "' '" + dir.path + "'").c_str()), 0);
  for (const data_file &f : DATA_FILES) {
    switch (f.kind) {
    case PNG_PICTURE: {
      BITMAP *committed = load_picture(f.name), *fresh = load_picture(f.name, dir.path);
      EXPECT_EQ(compare_pictures(committed, fresh), "") << f.name;
      if (committed)
        destroy_bitmap(committed);
      if (fresh)
        destroy_bitmap(fresh);
      break;
    }
    case PCX_FONT:
      EXPECT_EQ(compare_grids(f.name, dir.path), "") << f.name;
      break;
    case WAV_SAMPLE:
      EXPECT_EQ(compare_samples(f.name, dir.path), "") << f.name;
      break;
    }
  }
}

TEST(Generator, RefusesToRunWithoutAnOutputDirectory)
{
  EXPECT_NE(std::system((std::string("'") + MAKE_ASSETS_EXE + "' 2>/dev/null").c_str()), 0);
  EXPECT_NE(std::system((std::string("'") + MAKE_ASSETS_EXE + "' /nonexistent/dir 2>/dev/null").c_str()), 0);
}

}  // namespace
