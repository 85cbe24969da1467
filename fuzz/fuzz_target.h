// What every fuzz target of the data-file loaders shares: the library started as the headless
// tests start it (no display, 24-bit colour), once per process.
#pragma once

#include "support/headless_start.h"

inline void start_library_once()
{
  start_headless_library();
}
