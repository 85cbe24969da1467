// What the data-file loaders share: the reason a file was refused, the bound on a picture's
// size, numbers read from a file's bytes, and bytes in memory read as a file by the library.
#include "desktop/data_checks.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

char data_file_reason[200] = "";

bool refuse_data_file(const char *format, ...)
{
  va_list args;
  va_start(args, format);
  std::vsnprintf(data_file_reason, sizeof data_file_reason, format, args);
  va_end(args);
  return false;
}

// The game's line goes on after a colon, so the system's words start in lower case.
bool refuse_for_errno(int error)
{
  refuse_data_file("%s", std::strerror(error));
  data_file_reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(data_file_reason[0])));
  return false;
}

bool check_picture_size(const char *what, long w, long h)
{
  if (w >= 1 && h >= 1 && w <= PICTURE_MAX_SIDE && h <= PICTURE_MAX_SIDE && w * h <= PICTURE_MAX_PIXELS)
    return true;
  return refuse_data_file("%s of %ldx%ld pixels; it may have at most %ld pixels, %d on a side", what, w, h,
                          PICTURE_MAX_PIXELS, PICTURE_MAX_SIDE);
}

static memory_bytes *bytes_of(void *userdata)
{
  return static_cast<memory_bytes *>(userdata);
}

static long left_in(void *userdata)
{
  return bytes_of(userdata)->end - bytes_of(userdata)->next;
}

// The library's readers only read, and take back no byte; a packfile seeks forward only.
static const PACKFILE_VTABLE MEMORY_PACKFILE = {
  [](void *) { return 0; },
  [](void *m) { return left_in(m) > 0 ? int{*bytes_of(m)->next++} : EOF; },
  [](int, void *) { return EOF; },
  [](void *out, long n, void *m) {
    n = std::clamp(n, 0L, left_in(m));
    if (n > 0) std::memcpy(out, bytes_of(m)->next, static_cast<std::size_t>(n));
    bytes_of(m)->next += n;
    return n;
  },
  [](int, void *) { return EOF; },
  [](const void *, long, void *) { return 0L; },
  [](void *m, int offset) {
    if (offset < 0 || offset > left_in(m)) return -1;
    bytes_of(m)->next += offset;
    return 0;
  },
  [](void *m) { return int{left_in(m) == 0}; },
  [](void *) { return 0; },
};

PACKFILE *open_memory_packfile(memory_bytes *m)
{
  return pack_fopen_vtable(&MEMORY_PACKFILE, m);
}
