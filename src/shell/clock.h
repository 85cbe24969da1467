// The 200 Hz clock that paces every animation: the tick counter and its handler.
#pragma once
#include <atomic>
#include <cstdint>

constexpr int TICKS_PER_SECOND = 200;

// 1/200 s periods, plus the holds' own passes; reset by each user (holds, instructions).
extern std::atomic<std::int32_t> ticks;

void on_tick();      // timer context: ticks + 1; nothing else
void start_clock();  // installs the library's timer and on_tick at 200 Hz
