// The results grid: a row per size, a storage column per data type and operation. Every
// kernel, store, writer, reader and report finds a speed's place here.
#pragma once

#include <cstdint>

// The operations and data types of the kernels, in the order every report prints them. A new
// one goes after the last: the memory ratio rates the first three of each.
// scripts/check-kernel-code.sh reads the two counts below as they are written.
enum ResultOperation : int32_t { dotOperation, addOperation, copyOperation };
enum ResultType : int32_t { doubleType, singleType, integerType };
const int32_t resultOperations = 3;
const int32_t resultTypes = 3;
const int resultColumns = resultOperations * resultTypes;

// The storage column of an operation and data type.
constexpr int32_t ColumnOf(int32_t operation, int32_t type) {
    return resultOperations * type + operation;
}

// Storage columns of a row: double, single, integer; dot, add, copy within each. A kernel's
// column is its role.
enum ResultColumn : int32_t {
    doubleDotColumn = ColumnOf(dotOperation, doubleType),
    doubleAddColumn = ColumnOf(addOperation, doubleType),
    doubleCopyColumn = ColumnOf(copyOperation, doubleType),
    singleDotColumn = ColumnOf(dotOperation, singleType),
    singleAddColumn = ColumnOf(addOperation, singleType),
    singleCopyColumn = ColumnOf(copyOperation, singleType),
    integerDotColumn = ColumnOf(dotOperation, integerType),
    integerAddColumn = ColumnOf(addOperation, integerType),
    integerCopyColumn = ColumnOf(copyOperation, integerType),
};

// The order in which every report prints a row's storage columns: dot products first, then
// adds, then copies; double, single, integer within each.
inline constexpr int32_t reportColumnOrder[resultColumns] = {
    doubleDotColumn,  singleDotColumn,  integerDotColumn, doubleAddColumn,   singleAddColumn,
    integerAddColumn, doubleCopyColumn, singleCopyColumn, integerCopyColumn,
};

// The names the reports give operations and data types, indexed as the enums.
inline constexpr const char *operationNames[resultOperations] = {"dot", "add", "copy"};
inline constexpr const char *typeNames[resultTypes] = {"double", "single", "integer"};
