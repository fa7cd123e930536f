// Kernels built twice, for the baseline and for AVX2, the loader picking the
// one the processor runs: the same operations in the same order (no fused
// multiply-add), so the same results, in wider registers.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__EMSCRIPTEN__)
#define KM_WIDE_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define KM_WIDE_KERNEL
#endif
