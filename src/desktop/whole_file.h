// Reading a data file whole into memory: only a plain, readable file of a sane size.
#pragma once
#include <vector>

// A file is read whole before it is decoded. The game's largest file takes 88 KB; a picture
// within the size bound, stored without compression, may take more than this, and is refused.
constexpr long DATA_FILE_MAX_BYTES = 8L << 20;

// Reads the whole file at path into bytes: a regular, readable, non-empty file of at most
// DATA_FILE_MAX_BYTES. Never waits on a pipe or a device. False, with data_file_reason, when
// the file is refused.
bool read_data_file(const char *path, std::vector<unsigned char> &bytes);
