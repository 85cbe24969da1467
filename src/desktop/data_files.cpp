// The seven data files: reading one whole, safely, and the game's loads of them.
#include "desktop/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "desktop/pcx_fonts.h"
#include "desktop/png_pictures.h"
#include "desktop/wav_samples.h"

static bool refuse_kind(mode_t mode)
{
  static const struct { mode_t type; const char *name; } kinds[] = {
    {S_IFDIR, "a folder"},       {S_IFIFO, "a named pipe"}, {S_IFCHR, "a character device"},
    {S_IFBLK, "a block device"}, {S_IFSOCK, "a socket"},
  };
  for (const auto &k : kinds) {
    if ((mode & S_IFMT) == k.type) return refuse_data_file("not a regular file but %s", k.name);
  }
  return refuse_data_file("not a regular file");
}

// The file open, still plain once open, and of a size to read whole. Reads until the end, for
// the file may have shrunk since its size was taken.
static bool read_open_file(int fd, std::vector<unsigned char> &bytes)
{
  struct stat st;
  if (fstat(fd, &st) != 0) return refuse_for_errno(errno);
  if (!S_ISREG(st.st_mode)) return refuse_kind(st.st_mode);
  if (st.st_size > DATA_FILE_MAX_BYTES)
    return refuse_data_file("too large: %ld bytes, at most %ld", static_cast<long>(st.st_size), DATA_FILE_MAX_BYTES);
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse_for_errno(errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return got > 0 || refuse_data_file("an empty file");
}

// A pipe or a device would make the read wait, perhaps for ever, and opening a device may do
// something: the file must be plain before it is opened, and is opened without waiting.
bool read_data_file(const char *path, std::vector<unsigned char> &bytes)
{
  struct stat st;
  bytes.clear();
  if (stat(path, &st) != 0) return refuse_for_errno(errno);
  if (!S_ISREG(st.st_mode)) return refuse_kind(st.st_mode);
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return refuse_for_errno(errno);
  bool read = read_open_file(fd, bytes);
  close(fd);
  return read;
}

// Read whole from the folder dir, then decoded from memory.
template <typename T>
static T *load_file(int file, const char *dir, T *(*decode)(const unsigned char *, std::size_t))
{
  std::string path = dir[0] ? std::string(dir) + "/" + DATA_FILES[file].name : DATA_FILES[file].name;
  std::vector<unsigned char> bytes;
  return read_data_file(path.c_str(), bytes) ? decode(bytes.data(), bytes.size()) : nullptr;
}

BITMAP *load_picture_file(int file, const char *dir)
{
  return load_file(file, dir, decode_picture);
}

FONT *load_font_file(int file, const char *dir)
{
  return load_file(file, dir, decode_font);
}

SAMPLE *load_sample_file(int file, const char *dir)
{
  return load_file(file, dir, decode_sample);
}
