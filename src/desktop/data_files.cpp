// The seven data files: their table, and the game's loads of them.
#include "desktop/data_files.h"

#include <string>
#include <vector>

static bool read_game_file(int file, const char *dir, std::vector<unsigned char> &bytes)
{
  std::string path = dir[0] ? std::string(dir) + "/" + DATA_FILES[file].name : DATA_FILES[file].name;
  return read_data_file(path.c_str(), bytes);
}

BITMAP *load_picture_file(int file, const char *dir)
{
  std::vector<unsigned char> bytes;
  if (!read_game_file(file, dir, bytes)) return nullptr;
  return decode_picture(bytes.data(), bytes.size());
}

FONT *load_font_file(int file, const char *dir)
{
  std::vector<unsigned char> bytes;
  if (!read_game_file(file, dir, bytes)) return nullptr;
  return decode_font(bytes.data(), bytes.size());
}

SAMPLE *load_sample_file(int file, const char *dir)
{
  std::vector<unsigned char> bytes;
  if (!read_game_file(file, dir, bytes)) return nullptr;
  return decode_sample(bytes.data(), bytes.size());
}
