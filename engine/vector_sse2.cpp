// The SSE2 kernels: 16-byte vectors. cmake/subsystems.cmake compiles this file with flags of
// its own; scripts/check-kernel-code.sh checks the vector width of its loops.
#include <emmintrin.h>

#include "engine/vector_loops.h"
#include "engine/vector_sets.h"

namespace {

// Supplies the loops of vector_loops.h with 16-byte SSE2 operations on double, float and 32-bit
// integer elements, and builds one kernel set from them. The three records hold no state: a dot
// pass keeps its partial sums in the loop, folds them with Total, adds the scalar tail and hands
// the result to AddToSum, which accumulates over the passes. Vector loads, stores and streams need
// 16-byte aligned addresses; the loops step by whole vectors from the first element, so the arrays
// themselves must start aligned.
struct DoubleLanes {
    using Element = double;
    using Vector = __m128d;
    static constexpr int32_t width = 2;
    static Vector Zero() { return _mm_setzero_pd(); }
    static Vector Load(const Element *p) { return _mm_load_pd(p); }
    static void Store(Element *p, Vector v) { _mm_store_pd(p, v); }
    static void Stream(Element *p, Vector v) { _mm_stream_pd(p, v); }
    static void FenceStreams() { _mm_sfence(); }
    static Vector Add(Vector a, Vector b) { return _mm_add_pd(a, b); }
    static Vector Term(Vector x, Vector y) { return _mm_mul_pd(x, y); }
    static Element ScalarTerm(Element x, Element y) { return x * y; }
    // Brings the upper lane down and adds it to the lower one: lanes 3 and 5 give 8.
    static Element Total(Vector v) { return _mm_cvtsd_f64(_mm_add_sd(v, _mm_unpackhi_pd(v, v))); }
    static void AddToSum(DotSums *sums, Element total) { sums->doubleDot += total; }
};

struct SingleLanes {
    using Element = float;
    using Vector = __m128;
    static constexpr int32_t width = 4;
    static Vector Zero() { return _mm_setzero_ps(); }
    static Vector Load(const Element *p) { return _mm_load_ps(p); }
    static void Store(Element *p, Vector v) { _mm_store_ps(p, v); }
    static void Stream(Element *p, Vector v) { _mm_stream_ps(p, v); }
    static void FenceStreams() { _mm_sfence(); }
    static Vector Add(Vector a, Vector b) { return _mm_add_ps(a, b); }
    static Vector Term(Vector x, Vector y) { return _mm_mul_ps(x, y); }
    static Element ScalarTerm(Element x, Element y) { return x * y; }
    static Element Total(Vector v) {
        // Lanes 1, 2, 3, 4 plus their upper half moved down give 4 and 6 in the low two; adding
        // lane 1 to lane 0 then gives 10.
        Vector pairs = _mm_add_ps(v, _mm_movehl_ps(v, v));
        return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
    }
    static void AddToSum(DotSums *sums, Element total) { sums->singleDot += total; }
};

// Unsigned lanes over the int32_t arrays, so that additions wrap as defined.
struct IntegerLanes {
    using Element = uint32_t;
    using Vector = __m128i;
    static constexpr int32_t width = 4;
    static Vector Zero() { return _mm_setzero_si128(); }
    static Vector Load(const Element *p) {
        return _mm_load_si128(reinterpret_cast<const Vector *>(p));
    }
    static void Store(Element *p, Vector v) { _mm_store_si128(reinterpret_cast<Vector *>(p), v); }
    static void Stream(Element *p, Vector v) { _mm_stream_si128(reinterpret_cast<Vector *>(p), v); }
    static void FenceStreams() { _mm_sfence(); }
    static Vector Add(Vector a, Vector b) { return _mm_add_epi32(a, b); }
    // The integer term is x + y, not a product; ScalarTerm must form the same one, or the tail
    // elements would count differently from the vector ones.
    static Vector Term(Vector x, Vector y) { return _mm_add_epi32(x, y); }
    static Element ScalarTerm(Element x, Element y) { return x + y; }
    static Element Total(Vector v) {
        // 0x4E swaps the halves and 0xB1 the neighbours: 1, 2, 3, 4 becomes 4, 6, 4, 6, then 10 in
        // the lowest lane.
        Vector pairs = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0x4E));
        return static_cast<Element>(
            _mm_cvtsi128_si32(_mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, 0xB1))));
    }
    static void AddToSum(DotSums *sums, Element total) {
        // Added as unsigned, since the running sum may pass the int32_t range and signed overflow
        // is undefined.
        sums->intDot = static_cast<int32_t>(static_cast<Element>(sums->intDot) + total);
    }
};

}  // namespace

// A namespace-scope const is internal by default; the extern declaration in vector_sets.h,
// included above, is what lets other files link to it.
const VectorKernelSet sse2KernelSet = VectorSetOf<DoubleLanes, SingleLanes, IntegerLanes>("SSE2");
