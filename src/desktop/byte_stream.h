// Bytes in memory as a packfile: the library's loaders read pieces of a file held in memory,
// one after another, as if they were the whole file, without a copy.
#pragma once
#include <allegro.h>

#include <cstddef>

#include "desktop/data_checks.h"

struct byte_span {
  std::size_t at;    // offset in the file's bytes
  std::size_t size;  // bytes from there on
};

struct byte_stream {
  const unsigned char *bytes;  // the file's bytes
  const byte_span *spans;      // the pieces handed on, in order
  std::size_t span_count;
  std::size_t taken = 0;                  // pieces begun
  const unsigned char *next = nullptr;    // the next byte of the piece being read
  const unsigned char *end = nullptr;     // one past that piece
};

// A packfile reading s; null when out of memory. Closing it leaves s and its bytes alone.
PACKFILE *open_byte_stream(byte_stream *s);

// Hands the pieces of bytes to one of the library's readers as one file; null, with the
// reason `damaged`, when the reader finds them damaged.
template <typename T>
T *read_pieces(const unsigned char *bytes, const byte_span *spans, std::size_t count, T *(*read)(PACKFILE *),
               const char *damaged)
{
  byte_stream s{bytes, spans, count};
  PACKFILE *pf = open_byte_stream(&s);
  if (!pf) return refuse_data_file("out of memory"), nullptr;
  T *decoded = read(pf);
  pack_fclose(pf);
  if (!decoded) refuse_data_file("%s", damaged);
  return decoded;
}

// The same for the first size bytes, the usual case.
template <typename T>
T *read_bytes(const unsigned char *bytes, std::size_t size, T *(*read)(PACKFILE *), const char *damaged)
{
  const byte_span whole{0, size};
  return read_pieces(bytes, &whole, 1, read, damaged);
}
