// The AVX2 kernels: 32-byte vectors. cmake/subsystems.cmake compiles this file with flags of
// its own; scripts/check-kernel-code.sh checks the vector width of its loops.
#include <immintrin.h>

#include "engine/vector_loops.h"
#include "engine/vector_sets.h"

namespace {

// Four doubles at a time. SingleLanes and IntegerLanes offer the same static members, and all
// three go to VectorSetOf together, so a member renamed or re-signed here has to change in each.
struct DoubleLanes {
    using Element = double;
    using Vector = __m256d;
    static constexpr int32_t width = 4;
    static Vector Zero() { return _mm256_setzero_pd(); }
    // The aligned form faults unless p is a multiple of 32 bytes; arrays that start on a 64-byte
    // line and steps of `width` elements keep it so.
    static Vector Load(const Element *p) { return _mm256_load_pd(p); }
    static void Store(Element *p, Vector v) { _mm256_store_pd(p, v); }
    static void Stream(Element *p, Vector v) { _mm256_stream_pd(p, v); }
    // Non-temporal stores are weakly ordered; the fence makes them visible before any store that
    // follows.
    static void FenceStreams() { _mm_sfence(); }
    static Vector Add(Vector a, Vector b) { return _mm256_add_pd(a, b); }
    static Vector Term(Vector x, Vector y) { return _mm256_mul_pd(x, y); }
    static Element ScalarTerm(Element x, Element y) { return x * y; }
    // Folds the upper half onto the lower, then lane 1 onto lane 0: (1, 2, 3, 4) becomes (4, 6),
    // then 10.
    static Element Total(Vector v) {
        __m128d half = _mm_add_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
        return _mm_cvtsd_f64(_mm_add_sd(half, _mm_unpackhi_pd(half, half)));
    }
    static void AddToSum(DotSums *sums, Element total) { sums->doubleDot += total; }
};

struct SingleLanes {
    using Element = float;
    using Vector = __m256;
    static constexpr int32_t width = 8;
    static Vector Zero() { return _mm256_setzero_ps(); }
    static Vector Load(const Element *p) { return _mm256_load_ps(p); }
    static void Store(Element *p, Vector v) { _mm256_store_ps(p, v); }
    static void Stream(Element *p, Vector v) { _mm256_stream_ps(p, v); }
    static void FenceStreams() { _mm_sfence(); }
    static Vector Add(Vector a, Vector b) { return _mm256_add_ps(a, b); }
    static Vector Term(Vector x, Vector y) { return _mm256_mul_ps(x, y); }
    static Element ScalarTerm(Element x, Element y) { return x * y; }
    static Element Total(Vector v) {
        // Lanes 1 to 8 fold to (6, 8, 10, 12), then to 16 and 20 in the low two lanes, then to 36.
        __m128 half = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
        __m128 pairs = _mm_add_ps(half, _mm_movehl_ps(half, half));
        return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
    }
    static void AddToSum(DotSums *sums, Element total) { sums->singleDot += total; }
};

// Unsigned lanes over the int32_t arrays, so that additions wrap as defined.
struct IntegerLanes {
    using Element = uint32_t;
    using Vector = __m256i;
    static constexpr int32_t width = 8;
    static Vector Zero() { return _mm256_setzero_si256(); }
    static Vector Load(const Element *p) {
        return _mm256_load_si256(reinterpret_cast<const Vector *>(p));
    }
    static void Store(Element *p, Vector v) {
        _mm256_store_si256(reinterpret_cast<Vector *>(p), v);
    }
    static void Stream(Element *p, Vector v) {
        _mm256_stream_si256(reinterpret_cast<Vector *>(p), v);
    }
    static void FenceStreams() { _mm_sfence(); }
    static Vector Add(Vector a, Vector b) { return _mm256_add_epi32(a, b); }
    // A sum, not a product, so the integer dot totals x + y; ScalarTerm has to agree with it.
    static Vector Term(Vector x, Vector y) { return _mm256_add_epi32(x, y); }
    static Element ScalarTerm(Element x, Element y) { return x + y; }
    static Element Total(Vector v) {
        __m128i half = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
        // 0x4E swaps the 64-bit halves and 0xB1 swaps neighbouring lanes, so lane 0 ends up
        // holding the sum of all eight.
        __m128i pairs = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0x4E));
        return static_cast<Element>(
            _mm_cvtsi128_si32(_mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, 0xB1))));
    }
    static void AddToSum(DotSums *sums, Element total) {
        // Added as unsigned, since signed overflow is undefined: INT32_MAX plus 1 wraps to
        // INT32_MIN.
        sums->intDot = static_cast<int32_t>(static_cast<Element>(sums->intDot) + total);
    }
};

}  // namespace

// The lane types have internal linkage, so this instantiation stays separate from the one
// vector_avx512.cpp makes from types of the same names, and each keeps its own file's compile
// flags.
const VectorKernelSet avx2KernelSet = VectorSetOf<DoubleLanes, SingleLanes, IntegerLanes>("AVX2");
