// How the generator finds what makes each data file of the game: every kind has a table of
// the routines that make its files, each under the name that DATA_FILES (shell/resources.h)
// gives the file; the generator writes every file of DATA_FILES through its kind's table, and
// stops on a file that no routine makes.
#pragma once
#include <cstddef>
#include <cstring>

// Makes one data file and writes it to path; false when it could not be written.
using file_writer = bool (*)(const char *path);

struct synthesis {
  const char *name;  // the file's bare name, as DATA_FILES gives it
  file_writer write;
};

// The routine of table that makes the file called name; null when none does.
template <std::size_t N> file_writer find_synthesis(const synthesis (&table)[N], const char *name)
{
  for (const synthesis &s : table)
    if (std::strcmp(s.name, name) == 0)
      return s.write;
  return nullptr;
}

// Each kind's table, searched by name, in the order of data_kind.
file_writer picture_synthesis(const char *name);  // pictures.cpp
file_writer font_synthesis(const char *name);     // bitmap_fonts.cpp
file_writer sample_synthesis(const char *name);   // samples.cpp
