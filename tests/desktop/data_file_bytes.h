// What the data-file tests share: files made in a folder of their own, numbers put into bytes,
// and the library's own loads of the same bytes for a reference.
#pragma once
#include <allegro.h>
#include <gtest/gtest.h>
#include <loadpng.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/data_files.h"
#include "shell/resources.h"
#include "support/headless.h"

using bytes = std::vector<unsigned char>;

// A folder of its own for the files a test makes, removed afterwards.
struct scratch_dir {
  std::string path;
  scratch_dir()
  {
    char tmpl[] = "/tmp/ukladanka-data-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~scratch_dir()
  {
    std::filesystem::remove_all(path);
  }
  std::string operator/(const std::string &name) const
  {
    return path + "/" + name;
  }
};

inline bytes contents_of(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  return bytes(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::string &path, const bytes &b)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The committed data file of that name, or the one the game holds in *holder (&art_sheet ...).
inline std::string asset(const char *name)
{
  return std::string(ASSETS_DIR) + "/" + name;
}
template <typename T> std::string asset(T **holder)
{
  return asset(data_file_name(holder));
}

inline void put_le(bytes &b, std::size_t at, std::uint32_t v, int size)
{
  for (int i = 0; i < size; i++)
    b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void put_be32(bytes &b, std::size_t at, std::uint32_t v)
{
  for (int i = 0; i < 4; i++)
    b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// The library's own load of a picture held in memory, as the game reads its art: without
// gamma correction.
inline BITMAP *library_load_png(const bytes &png)
{
  scratch_dir dir;
  write_bytes(dir / "picture.png", png);
  _png_screen_gamma = 0.0;
  return load_png((dir / "picture.png").c_str(), nullptr);
}

// Every pixel, with the size and depth; "" when the two are the same.
inline std::string picture_difference(BITMAP *a, BITMAP *b)
{
  if (a->w != b->w || a->h != b->h || bitmap_color_depth(a) != bitmap_color_depth(b))
    return "size or depth";
  for (int y = 0; y < a->h; y++) {
    for (int x = 0; x < a->w; x++) {
      if (getpixel(a, x, y) != getpixel(b, x, y))
        return "pixel " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  return "";
}

class DataFiles : public ::testing::Test {
protected:
  data_refusal refusal{};  // the last refusal's reason

  bool reason_has(const char *part) const
  {
    return std::strstr(refusal.why, part) != nullptr;
  }

  // The library's own loads, the reference here, take SCREEN_GAMMA from the environment, and
  // the add-on's gamma setting is a program-wide variable.
  void SetUp() override
  {
    start_headless_library();
    unsetenv("SCREEN_GAMMA");
  }
  void TearDown() override
  {
    unsetenv("SCREEN_GAMMA");
    _png_screen_gamma = -1.0;
  }
};
