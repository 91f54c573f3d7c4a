#include "core/vectorstate.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace {

// Built for AVX on its own, so the rest of the program stays plain SSE2 and
// runs on any x86-64; called only when the processor has AVX.
__attribute__((target("avx"))) void ZeroUpper() { _mm256_zeroupper(); }

bool HasAvx()
{
    __builtin_cpu_init();  // may run before the library's own start-up
    return __builtin_cpu_supports("avx");
}
const bool kHasAvx = HasAvx();

}  // namespace

// Code of the toolkit (its string hashing) may leave the upper halves of the
// vector registers in use, and then every SSE instruction of the numeric code
// and of the libraries it calls pays a transition penalty on many Intel
// processors, several times its clean time, until they are cleared.
void CleanVectorState()
{
    if (kHasAvx) ZeroUpper();
}

#else

void CleanVectorState() {}

#endif
