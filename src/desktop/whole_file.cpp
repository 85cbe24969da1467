// Reading a data file whole into memory: only a plain, readable file of a sane size.
#include "desktop/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "desktop/data_checks.h"

static const char *kind_of_file(mode_t mode)
{
  static const struct { mode_t type; const char *name; } kinds[] = {
    {S_IFDIR, "a folder"},       {S_IFIFO, "a named pipe"}, {S_IFCHR, "a character device"},
    {S_IFBLK, "a block device"}, {S_IFSOCK, "a socket"},
  };
  for (const auto &k : kinds) {
    if ((mode & S_IFMT) == k.type) return k.name;
  }
  return "not a plain file";
}

static bool refuse_kind(mode_t mode)
{
  return refuse_data_file("not a regular file but %s", kind_of_file(mode));
}

// The file must be plain and small enough before it is opened, and still be so once open: a
// pipe or a device would make the read wait, perhaps for ever.
static bool open_plain_file(const char *path, int &fd, long &size)
{
  struct stat st;
  if (stat(path, &st) != 0) return refuse_for_errno(errno);
  if (!S_ISREG(st.st_mode)) return refuse_kind(st.st_mode);
  fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return refuse_for_errno(errno);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int error = errno;
    close(fd);
    return S_ISREG(st.st_mode) ? refuse_for_errno(error) : refuse_kind(st.st_mode);
  }
  size = static_cast<long>(st.st_size);
  if (size == 0 || size > DATA_FILE_MAX_BYTES) {
    close(fd);
    if (size == 0) return refuse_data_file("an empty file");
    return refuse_data_file("too large: %ld bytes, at most %ld", size, DATA_FILE_MAX_BYTES);
  }
  return true;
}

bool read_data_file(const char *path, std::vector<unsigned char> &bytes)
{
  int fd = -1;
  long size = 0;
  bytes.clear();
  if (!open_plain_file(path, fd, size)) return false;
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      close(fd);
      return refuse_for_errno(error);
    }
    if (n == 0) break;  // the file shrank since its size was taken
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  bytes.resize(got);
  if (got == 0) return refuse_data_file("an empty file");
  return true;
}
