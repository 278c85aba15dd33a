#pragma once

// Marks a function of plain loops that gains from wider vectors. It is compiled once for each instruction set, and
// the loader picks the best that the processor has. This is the only place that names an instruction set.
#if defined(__x86_64__) && !defined(__clang__) && !defined(VELK_SANITIZED)
#define VELK_VECTORIZED [[gnu::target_clones("avx2", "default"), gnu::flatten]]
#else
#define VELK_VECTORIZED
#endif
