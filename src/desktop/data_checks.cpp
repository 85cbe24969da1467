// What every data-file check shares: the reason a file was refused, the bound on a picture's
// size, and numbers read from a file's bytes.
#include "desktop/data_checks.h"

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

std::uint32_t big_endian_32(const unsigned char *p)
{
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t little_endian_32(const unsigned char *p)
{
  return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

unsigned little_endian_16(const unsigned char *p)
{
  return unsigned{p[1]} << 8 | p[0];
}
