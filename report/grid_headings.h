// The heading lines of the speed grid in every kind of section that prints it (the run's own,
// the thread sections, the vector sections on one thread and on several): the formula of
// each operation over its columns, each type's label, each column's unit. They stand
// together so that a new kernel's formula and label go into all of them in one place, and
// the checks below fail until they do.
#pragma once

#include "report/results_layout.h"

// The run's own section.
constexpr char kernelHeadingLine[] =
    "  Memory    s=s+x[m]*y[m] Int+     x[m]=x[m]+y[m]         x[m]=y[m]";
constexpr char columnHeadingLine[] =
    "  KBytes    Dble   Sngl   Int    Dble   Sngl   Int    Dble   Sngl   Int";
constexpr char unitsLine[] =
    "   Used     MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S";

// A thread section: figures 11 wide, so that aggregates up to 10^9 MB/s keep a space between
// them, and the rows' largest spread.
constexpr char threadKernelHeadingLine[] =
    "  Memory         s=s+x[m]*y[m] Int+                 x[m]=x[m]+y[m]                     "
    "x[m]=y[m]";
constexpr char threadColumnHeadingLine[] =
    "  KBytes        Dble       Sngl        Int       Dble       Sngl        Int       Dble     "
    "  Sngl        Int     Spread";
constexpr char threadUnitsLine[] =
    "   Used         MB/S       MB/S       MB/S       MB/S       MB/S       MB/S       MB/S     "
    "  MB/S       MB/S  slow/fast";

// A vector section: the nine figures, then the add and the copy with streaming stores; on
// several threads, as a thread section's.
constexpr char vectorKernelHeadingLine[] =
    "  Memory    s=s+x[m]*y[m] Int+     x[m]=x[m]+y[m]         x[m]=y[m]       "
    "NT x[m]=x[m]+y[m]      NT x[m]=y[m]";
constexpr char vectorColumnHeadingLine[] =
    "  KBytes    Dble   Sngl   Int    Dble   Sngl   Int    Dble   Sngl   Int    Dble   Sngl   "
    "Int    Dble   Sngl   Int";
constexpr char vectorUnitsLine[] =
    "   Used     MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   "
    "MB/S   MB/S   MB/S   MB/S";
constexpr char vectorThreadKernelHeadingLine[] =
    "  Memory         s=s+x[m]*y[m] Int+                 x[m]=x[m]+y[m]                     "
    "x[m]=y[m]                 NT x[m]=x[m]+y[m]                   NT x[m]=y[m]";
constexpr char vectorThreadColumnHeadingLine[] =
    "  KBytes        Dble       Sngl        Int       Dble       Sngl        Int       Dble     "
    "  Sngl        Int       Dble       Sngl        Int       Dble       Sngl        Int     "
    "Spread";
constexpr char vectorThreadUnitsLine[] =
    "   Used         MB/S       MB/S       MB/S       MB/S       MB/S       MB/S       MB/S     "
    "  MB/S       MB/S       MB/S       MB/S       MB/S       MB/S       MB/S       MB/S  "
    "slow/fast";

// The headings print the formulas and labels of core/kernel_facts.h, a new kernel's too.
static_assert(PrintsTheFacts(kernelHeadingLine, columnHeadingLine), "the run's headings");
static_assert(PrintsTheFacts(threadKernelHeadingLine, threadColumnHeadingLine),
              "the formulas and labels of the thread headings");
static_assert(PrintsTheFacts(vectorKernelHeadingLine, vectorColumnHeadingLine) &&
                  PrintsTheFacts(vectorThreadKernelHeadingLine, vectorThreadColumnHeadingLine),
              "the formulas and labels of the vector headings");
