// The AVX-512 kernels: 64-byte vectors, a cache line each, with AVX-512F alone (32-bit lanes
// need nothing of BW). cmake/subsystems.cmake compiles this file with flags of its own;
// scripts/check-kernel-code.sh checks the vector width of its loops.
#include <immintrin.h>

#include "engine/vector_loops.h"
#include "engine/vector_sets.h"

namespace {

// The horizontal sums fold halves by shuffles within the register, in their masked forms with
// every lane selected: the plain forms start from an undefined register, which gcc's warning
// on uninitialised values flags.
const __mmask8 allDoubles = 0xFF;
const __mmask16 allSingles = 0xFFFF;

struct DoubleLanes {
    using Element = double;
    using Vector = __m512d;
    static constexpr int32_t width = 8;
    static Vector Zero() { return _mm512_setzero_pd(); }
    static Vector Load(const Element *p) { return _mm512_load_pd(p); }
    static void Store(Element *p, Vector v) { _mm512_store_pd(p, v); }
    static void Stream(Element *p, Vector v) { _mm512_stream_pd(p, v); }
    static void FenceStreams() { _mm_sfence(); }
    static Vector Add(Vector a, Vector b) { return _mm512_add_pd(a, b); }
    static Vector Term(Vector x, Vector y) { return _mm512_mul_pd(x, y); }
    static Element ScalarTerm(Element x, Element y) { return x * y; }
    static Element Total(Vector v) {
        v = _mm512_add_pd(v, _mm512_maskz_shuffle_f64x2(allDoubles, v, v, 0x4E));
        v = _mm512_add_pd(v, _mm512_maskz_shuffle_f64x2(allDoubles, v, v, 0xB1));
        return _mm512_cvtsd_f64(_mm512_add_pd(v, _mm512_maskz_permute_pd(allDoubles, v, 0x55)));
    }
    static void AddToSum(DotSums *sums, Element total) { sums->doubleDot += total; }
};

struct SingleLanes {
    using Element = float;
    using Vector = __m512;
    static constexpr int32_t width = 16;
    static Vector Zero() { return _mm512_setzero_ps(); }
    static Vector Load(const Element *p) { return _mm512_load_ps(p); }
    static void Store(Element *p, Vector v) { _mm512_store_ps(p, v); }
    static void Stream(Element *p, Vector v) { _mm512_stream_ps(p, v); }
    static void FenceStreams() { _mm_sfence(); }
    static Vector Add(Vector a, Vector b) { return _mm512_add_ps(a, b); }
    static Vector Term(Vector x, Vector y) { return _mm512_mul_ps(x, y); }
    static Element ScalarTerm(Element x, Element y) { return x * y; }
    static Element Total(Vector v) {
        v = _mm512_add_ps(v, _mm512_maskz_shuffle_f32x4(allSingles, v, v, 0x4E));
        v = _mm512_add_ps(v, _mm512_maskz_shuffle_f32x4(allSingles, v, v, 0xB1));
        v = _mm512_add_ps(v, _mm512_maskz_permute_ps(allSingles, v, 0x4E));
        return _mm512_cvtss_f32(_mm512_add_ps(v, _mm512_maskz_permute_ps(allSingles, v, 0xB1)));
    }
    static void AddToSum(DotSums *sums, Element total) { sums->singleDot += total; }
};

// Unsigned lanes over the int32_t arrays, so that additions wrap as defined.
struct IntegerLanes {
    using Element = uint32_t;
    using Vector = __m512i;
    static constexpr int32_t width = 16;
    static Vector Zero() { return _mm512_setzero_si512(); }
    static Vector Load(const Element *p) { return _mm512_load_si512(p); }
    static void Store(Element *p, Vector v) { _mm512_store_si512(p, v); }
    static void Stream(Element *p, Vector v) {
        _mm512_stream_si512(reinterpret_cast<Vector *>(p), v);
    }
    static void FenceStreams() { _mm_sfence(); }
    static Vector Add(Vector a, Vector b) { return _mm512_add_epi32(a, b); }
    static Vector Term(Vector x, Vector y) { return _mm512_add_epi32(x, y); }
    static Element ScalarTerm(Element x, Element y) { return x + y; }
    static Element Total(Vector v) {
        v = _mm512_add_epi32(v, _mm512_maskz_shuffle_i32x4(allSingles, v, v, 0x4E));
        v = _mm512_add_epi32(v, _mm512_maskz_shuffle_i32x4(allSingles, v, v, 0xB1));
        v = _mm512_add_epi32(v, _mm512_maskz_shuffle_epi32(allSingles, v, _MM_PERM_BADC));
        return static_cast<Element>(_mm512_cvtsi512_si32(
            _mm512_add_epi32(v, _mm512_maskz_shuffle_epi32(allSingles, v, _MM_PERM_CDAB))));
    }
    static void AddToSum(DotSums *sums, Element total) {
        sums->intDot = static_cast<int32_t>(static_cast<Element>(sums->intDot) + total);
    }
};

}  // namespace

const VectorKernelSet avx512KernelSet =
    VectorSetOf<DoubleLanes, SingleLanes, IntegerLanes>("AVX-512");
