// Developer maps of the data files.
#include "annotate.h"

bool write_annotations(const char *, const char *) { return false; }
