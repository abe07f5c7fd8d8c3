/*
 * Returns AVX2 rows when built and reported by the processor, else SSE2 rows when compiled, else
 * scalar.
 */
#include "display/converters/Rows.h"

namespace tovi::rows {

const RowTable& fastestRows()
{
#if defined(TOVI_HAS_AVX2_ROWS)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        return avx2Rows;
    }
#endif
#if defined(TOVI_HAS_SSE2_ROWS)
    return sse2Rows;
#else
    return scalarRows;
#endif
}

} // namespace tovi::rows
