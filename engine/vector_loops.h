// The vector kernels' loops, written once over a record of lanes per element type that each
// instruction set's file supplies (its loads, stores, additions and horizontal sum). Included
// only by those files, which are compiled with their own instruction-set flags: everything
// here has internal linkage, so that no copy built for a wider set can stand in for another's.
#pragma once

#include <cstdint>

#include "core/kernel_facts.h"
#include "engine/vector_fills.h"
#include "engine/vector_kernels.h"

namespace {

// Every store of a pass happens and the next pass loads everything afresh, as in the scalar
// kernels: passes are neither merged nor dropped.
inline void EndOfVectorPass() {
    __asm__ __volatile__("" ::: "memory");
}

// Four vectors a step in independent partial sums, so that each addition waits only for the
// one four vectors back; then single vectors, then the scalar tail, each to exactly `count`.
template <typename Lanes>
void VectorDotPasses(void *xArray, void *yArray, int32_t count, int32_t passes, DotSums *sums) {
    using Element = typename Lanes::Element;
    using Vector = typename Lanes::Vector;
    constexpr int32_t w = Lanes::width;
    const Element *x = static_cast<const Element *>(xArray);
    const Element *y = static_cast<const Element *>(yArray);
    for (int32_t pass = 0; pass < passes; ++pass) {
        Vector s0 = Lanes::Zero();
        Vector s1 = Lanes::Zero();
        Vector s2 = Lanes::Zero();
        Vector s3 = Lanes::Zero();
        int32_t m = 0;
        for (; m <= count - 4 * w; m += 4 * w) {
            s0 = Lanes::Add(s0, Lanes::Term(Lanes::Load(x + m), Lanes::Load(y + m)));
            s1 = Lanes::Add(s1, Lanes::Term(Lanes::Load(x + m + w), Lanes::Load(y + m + w)));
            s2 =
                Lanes::Add(s2, Lanes::Term(Lanes::Load(x + m + 2 * w), Lanes::Load(y + m + 2 * w)));
            s3 =
                Lanes::Add(s3, Lanes::Term(Lanes::Load(x + m + 3 * w), Lanes::Load(y + m + 3 * w)));
        }
        for (; m <= count - w; m += w) {
            s0 = Lanes::Add(s0, Lanes::Term(Lanes::Load(x + m), Lanes::Load(y + m)));
        }
        Element tail = Element(0);
        for (; m < count; ++m) tail = tail + Lanes::ScalarTerm(x[m], y[m]);
        Lanes::AddToSum(sums,
                        Lanes::Total(Lanes::Add(Lanes::Add(s0, s1), Lanes::Add(s2, s3))) + tail);
        EndOfVectorPass();
    }
}

// A vector into x: a plain store, or a non-temporal one past the caches.
template <typename Lanes, bool streaming>
inline void Put(typename Lanes::Element *p, typename Lanes::Vector v) {
    if constexpr (streaming) {
        Lanes::Stream(p, v);
    } else {
        Lanes::Store(p, v);
    }
}

// x = x + y, four vectors a step. Inlined into each pass function, so that the check of the
// object code finds the whole loop there.
template <typename Lanes, bool streaming>
__attribute__((always_inline)) inline void AddLoop(void *xArray, void *yArray, int32_t count,
                                                   int32_t passes) {
    using Element = typename Lanes::Element;
    constexpr int32_t w = Lanes::width;
    Element *x = static_cast<Element *>(xArray);
    const Element *y = static_cast<const Element *>(yArray);
    for (int32_t pass = 0; pass < passes; ++pass) {
        int32_t m = 0;
        for (; m <= count - 4 * w; m += 4 * w) {
            Put<Lanes, streaming>(x + m, Lanes::Add(Lanes::Load(x + m), Lanes::Load(y + m)));
            Put<Lanes, streaming>(x + m + w,
                                  Lanes::Add(Lanes::Load(x + m + w), Lanes::Load(y + m + w)));
            Put<Lanes, streaming>(
                x + m + 2 * w, Lanes::Add(Lanes::Load(x + m + 2 * w), Lanes::Load(y + m + 2 * w)));
            Put<Lanes, streaming>(
                x + m + 3 * w, Lanes::Add(Lanes::Load(x + m + 3 * w), Lanes::Load(y + m + 3 * w)));
        }
        for (; m <= count - w; m += w) {
            Put<Lanes, streaming>(x + m, Lanes::Add(Lanes::Load(x + m), Lanes::Load(y + m)));
        }
        for (; m < count; ++m) x[m] = x[m] + y[m];
        if constexpr (streaming) Lanes::FenceStreams();
        EndOfVectorPass();
    }
}

// x = y, four vectors a step.
template <typename Lanes, bool streaming>
__attribute__((always_inline)) inline void CopyLoop(void *xArray, void *yArray, int32_t count,
                                                    int32_t passes) {
    using Element = typename Lanes::Element;
    constexpr int32_t w = Lanes::width;
    Element *x = static_cast<Element *>(xArray);
    const Element *y = static_cast<const Element *>(yArray);
    for (int32_t pass = 0; pass < passes; ++pass) {
        int32_t m = 0;
        for (; m <= count - 4 * w; m += 4 * w) {
            Put<Lanes, streaming>(x + m, Lanes::Load(y + m));
            Put<Lanes, streaming>(x + m + w, Lanes::Load(y + m + w));
            Put<Lanes, streaming>(x + m + 2 * w, Lanes::Load(y + m + 2 * w));
            Put<Lanes, streaming>(x + m + 3 * w, Lanes::Load(y + m + 3 * w));
        }
        for (; m <= count - w; m += w) Put<Lanes, streaming>(x + m, Lanes::Load(y + m));
        for (; m < count; ++m) x[m] = y[m];
        if constexpr (streaming) Lanes::FenceStreams();
        EndOfVectorPass();
    }
}

template <typename Lanes>
void VectorAddPasses(void *x, void *y, int32_t count, int32_t passes, DotSums *) {
    AddLoop<Lanes, false>(x, y, count, passes);
}

template <typename Lanes>
void VectorCopyPasses(void *x, void *y, int32_t count, int32_t passes, DotSums *) {
    CopyLoop<Lanes, false>(x, y, count, passes);
}

// Non-temporal stores are weakly ordered: the fence after each pass's last one makes them
// visible before anything after the pass (the next pass, the stopwatch, another thread).
template <typename Lanes>
void StreamingAddPasses(void *x, void *y, int32_t count, int32_t passes, DotSums *) {
    AddLoop<Lanes, true>(x, y, count, passes);
}

template <typename Lanes>
void StreamingCopyPasses(void *x, void *y, int32_t count, int32_t passes, DotSums *) {
    CopyLoop<Lanes, true>(x, y, count, passes);
}

constexpr TestKernel VectorKernelOf(const char *name, int32_t operation, int32_t type,
                                    void (*fill)(void *, void *, int32_t, DotSums *),
                                    void (*runPasses)(void *, void *, int32_t, int32_t,
                                                      DotSums *)) {
    return TestKernel{name,
                      ColumnOf(operation, type),
                      CountFactor(type),
                      BytesCredited(operation, type),
                      fill,
                      runPasses};
}

// A whole set from the lanes of its three element types.
template <typename DoubleLanes, typename SingleLanes, typename IntegerLanes>
constexpr VectorKernelSet VectorSetOf(const char *instructionSet) {
    return VectorKernelSet{
        instructionSet,
        {
            VectorKernelOf("double dot", dotOperation, doubleType, VectorDotFill<double>,
                           VectorDotPasses<DoubleLanes>),
            VectorKernelOf("single dot", dotOperation, singleType, VectorDotFill<float>,
                           VectorDotPasses<SingleLanes>),
            VectorKernelOf("integer dot", dotOperation, integerType, VectorIntegerDotFill,
                           VectorDotPasses<IntegerLanes>),
            VectorKernelOf("double add", addOperation, doubleType, VectorAddFill<double>,
                           VectorAddPasses<DoubleLanes>),
            VectorKernelOf("single add", addOperation, singleType, VectorAddFill<float>,
                           VectorAddPasses<SingleLanes>),
            VectorKernelOf("integer add", addOperation, integerType, VectorAddFill<int32_t>,
                           VectorAddPasses<IntegerLanes>),
            VectorKernelOf("double copy", copyOperation, doubleType, VectorCopyFill<double>,
                           VectorCopyPasses<DoubleLanes>),
            VectorKernelOf("single copy", copyOperation, singleType, VectorCopyFill<float>,
                           VectorCopyPasses<SingleLanes>),
            VectorKernelOf("integer copy", copyOperation, integerType, VectorCopyFill<int32_t>,
                           VectorCopyPasses<IntegerLanes>),
        },
        {
            VectorKernelOf("double add, streaming", addOperation, doubleType, VectorAddFill<double>,
                           StreamingAddPasses<DoubleLanes>),
            VectorKernelOf("single add, streaming", addOperation, singleType, VectorAddFill<float>,
                           StreamingAddPasses<SingleLanes>),
            VectorKernelOf("integer add, streaming", addOperation, integerType,
                           VectorAddFill<int32_t>, StreamingAddPasses<IntegerLanes>),
            VectorKernelOf("double copy, streaming", copyOperation, doubleType,
                           VectorCopyFill<double>, StreamingCopyPasses<DoubleLanes>),
            VectorKernelOf("single copy, streaming", copyOperation, singleType,
                           VectorCopyFill<float>, StreamingCopyPasses<SingleLanes>),
            VectorKernelOf("integer copy, streaming", copyOperation, integerType,
                           VectorCopyFill<int32_t>, StreamingCopyPasses<IntegerLanes>),
        },
    };
}

}  // namespace
