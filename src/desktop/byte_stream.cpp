// Bytes in memory as a packfile: the library's loaders read pieces of a file held in memory,
// one after another, as if they were the whole file, without a copy.
#include "desktop/byte_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Moves on to the next piece that has bytes left; false at the end of the last.
static bool bytes_left(byte_stream *s)
{
  while (s->next == s->end && s->taken < s->span_count) {
    const byte_span &piece = s->spans[s->taken++];
    s->next = s->bytes + piece.at;
    s->end = s->next + piece.size;
  }
  return s->next < s->end;
}

static int stream_close(void *)
{
  return 0;
}

static int stream_getc(void *userdata)
{
  auto *s = static_cast<byte_stream *>(userdata);
  return bytes_left(s) ? *s->next++ : EOF;
}

// Only within the piece being read: the library's readers put back at most the byte they took.
static int stream_ungetc(int c, void *userdata)
{
  auto *s = static_cast<byte_stream *>(userdata);
  if (s->taken == 0 || s->next == s->bytes + s->spans[s->taken - 1].at) return EOF;
  s->next--;
  return c;
}

static long stream_read(void *p, long n, void *userdata)
{
  auto *s = static_cast<byte_stream *>(userdata);
  auto *out = static_cast<unsigned char *>(p);
  long done = 0;
  while (done < n && bytes_left(s)) {
    long count = std::min(n - done, static_cast<long>(s->end - s->next));
    std::memcpy(out + done, s->next, static_cast<std::size_t>(count));
    s->next += count;
    done += count;
  }
  return done;
}

static int stream_putc(int, void *)
{
  return EOF;
}

static long stream_write(const void *, long, void *)
{
  return 0;
}

// Packfiles seek forward only, from where they are.
static int stream_seek(void *userdata, int offset)
{
  auto *s = static_cast<byte_stream *>(userdata);
  if (offset < 0) return -1;
  long left = offset;
  while (left > 0 && bytes_left(s)) {
    long count = std::min(left, static_cast<long>(s->end - s->next));
    s->next += count;
    left -= count;
  }
  return left == 0 ? 0 : -1;
}

static int stream_eof(void *userdata)
{
  return !bytes_left(static_cast<byte_stream *>(userdata));
}

static int stream_error(void *)
{
  return 0;
}

static const PACKFILE_VTABLE BYTE_STREAM_VTABLE = {
  stream_close, stream_getc, stream_ungetc, stream_read, stream_putc,
  stream_write, stream_seek, stream_eof, stream_error,
};

PACKFILE *open_byte_stream(byte_stream *s)
{
  return pack_fopen_vtable(&BYTE_STREAM_VTABLE, s);
}
