// The built-in reference speeds and integer MIPS that the summaries compare a run with.
#include "report/reference_tables.h"

// Rated columns: double dot, add, copy; single dot, add, copy; integer likewise.
const double MemoryRatioReference[referenceRows][ratedColumns] = {
    {198, 269, 103, 102, 145, 51, 119, 143, 52},  //     4 KB
    {220, 296, 113, 122, 149, 53, 145, 156, 52},  //     8 KB
    {105, 111, 94, 76, 85, 46, 87, 84, 46},       //    16 KB
    {104, 109, 60, 75, 84, 38, 85, 88, 39},       //    32 KB
    {100, 96, 60, 74, 77, 37, 84, 78, 38},        //    64 KB
    {90, 82, 58, 68, 67, 35, 77, 66, 37},         //   128 KB
    {74, 63, 53, 57, 54, 32, 63, 53, 33},         //   256 KB
    {60, 50, 41, 49, 44, 26, 54, 45, 27},         //   512 KB
    {57, 47, 33, 47, 42, 22, 51, 42, 23},         //  1024 KB
    {46, 46, 31, 46, 41, 21, 50, 42, 21},         //  2048 KB
    {46, 46, 31, 46, 41, 21, 50, 42, 21},         //  4096 KB
    {46, 46, 31, 46, 41, 21, 50, 42, 21},         //  8192 KB
    {46, 46, 31, 46, 41, 21, 50, 42, 21},         // 16384 KB
};

const double MipsReference[referenceRows] = {45, 50, 33, 32, 30, 28, 23, 19, 18, 17, 17, 17, 17};
