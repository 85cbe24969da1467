// The data files: reading one whole, safely, and what their three loaders share.
#include "desktop/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

bool refuse_data_file(data_refusal *refusal, const char *format, ...)
{
  va_list args;
  va_start(args, format);
  std::vsnprintf(refusal->why, sizeof refusal->why, format, args);
  va_end(args);
  refusal->why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(refusal->why[0])));
  return false;
}

// Only a plain file, of a size to read whole: a pipe or a device would make the read wait,
// perhaps for ever. Reads until the end, for the file may have shrunk since its size was taken.
static bool read_plain_file(int fd, std::vector<unsigned char> &bytes, data_refusal *refusal)
{
  struct stat st;
  if (fstat(fd, &st) != 0)
    return refuse_data_file(refusal, "%m");
  mode_t m = st.st_mode;
  const char *kind = S_ISDIR(m)    ? "a folder"
                     : S_ISFIFO(m) ? "a named pipe"
                     : S_ISCHR(m)  ? "a character device"
                     : S_ISBLK(m)  ? "a block device"
                                   : "a socket";
  if (!S_ISREG(m))
    return refuse_data_file(refusal, "not a regular file but %s", kind);
  long size = static_cast<long>(st.st_size);
  if (size > DATA_FILE_MAX_BYTES)
    return refuse_data_file(refusal, "too large: %ld bytes, at most %ld", size, DATA_FILE_MAX_BYTES);
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n == 0)
      break;
    if (n < 0 && errno != EINTR)
      return refuse_data_file(refusal, "%m");
    if (n > 0)
      got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return got > 0 || refuse_data_file(refusal, "an empty file");
}

// Opened without waiting, as a named pipe would wait for a writer.
bool read_data_file(const char *name, const char *dir, std::vector<unsigned char> &bytes, data_refusal *refusal)
{
  std::string path = dir[0] ? std::string(dir) + "/" + name : name;
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return refuse_data_file(refusal, "%m");
  bool read = read_plain_file(fd, bytes, refusal);
  close(fd);
  return read;
}

bool check_picture_size(data_refusal *refusal, const char *what, long w, long h)
{
  return (w >= 1 && h >= 1 && w <= PICTURE_MAX_SIDE && h <= PICTURE_MAX_SIDE && w * h <= PICTURE_MAX_PIXELS) ||
         refuse_data_file(refusal, "%s of %ldx%ld pixels; it may have at most %ld pixels, %d on a side", what, w, h,
                          PICTURE_MAX_PIXELS, PICTURE_MAX_SIDE);
}

long take_bytes(void *out, long n, void *from)
{
  unread_bytes &m = *static_cast<unread_bytes *>(from);
  n = std::clamp(n, 0L, static_cast<long>(m.end - m.next));
  std::memcpy(out, m.next, static_cast<std::size_t>(n));
  m.next += n;
  return n;
}

// The library's readers only read, from the start on, mostly a byte at a time (so getc is
// kept short): they take back no byte and skip none.
const PACKFILE_VTABLE MEMORY_PACKFILE = {
    [](void *) { return 0; },
    [](void *m) {
      auto *u = static_cast<unread_bytes *>(m);
      return u->next < u->end ? int{*u->next++} : EOF;
    },
    [](int, void *) { return EOF; },
    take_bytes,
    [](int, void *) { return EOF; },
    [](const void *, long, void *) { return 0L; },
    [](void *, int) { return -1; },
    [](void *m) { return int{static_cast<unread_bytes *>(m)->next == static_cast<unread_bytes *>(m)->end}; },
    [](void *) { return 0; },
};
