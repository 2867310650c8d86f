// The JSON document's text, written straight into a string as dump(2) writes it: the rows
// arrays are most of the document, and building and freeing a library object for every
// figure costs several times the reading of the file. The library still writes what is not
// a plain integer, and the small parts that are built as objects and dumped alone.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "core/results_grid.h"

using Json = nlohmann::ordered_json;

// Whole figures (within a double's exact integers) are written as integers.
inline bool IsWholeFigure(double value) {
    return value == std::floor(value) && std::fabs(value) < 9007199254740992.0;
}

// Whole figures as integers, others as they are; inf and nan, which JSON lacks, as null.
Json Figure(double value);

// A line end and the indent of `depth` levels of two spaces (a document is a few deep).
inline void NewLine(std::string &text, int depth) {
    static const std::string indents = "\n" + std::string(64, ' ');
    text.append(indents, 0, static_cast<size_t>(1 + 2 * depth));
}

// `"key": ` on its own line at `depth`; `first` when it opens its object.
inline void Key(std::string &text, int depth, const char *key, bool first) {
    if (!first) text.push_back(',');
    NewLine(text, depth);
    text.append("\"").append(key).append("\": ");
}

inline void Integer(std::string &text, int64_t value) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A figure as Figure() gives it, dumped.
inline void FigureText(std::string &text, double value) {
    if (!std::isfinite(value))
        text.append("null");
    else if (IsWholeFigure(value))
        Integer(text, static_cast<int64_t>(value));
    else {
        // The library's own shortest digits, as dump() writes a double.
        char digits[64];
        text.append(digits, nlohmann::detail::to_chars(digits, digits + sizeof digits, value));
    }
}

// A string as dump() escapes it.
void StringText(std::string &text, const char *value);

// `text` with every line after its first indented by `depth` spaces more.
std::string Indented(const std::string &text, size_t depth);

// The keys every part of a run begins with, at `depth`: its status (the object's first key
// when `first`), seconds per test, start, and end, null where `end` is (a part that did not
// complete).
void PartTimesText(std::string &text, int depth, bool first, const char *status, double seconds,
                   const char *start, const char *end);

// A value the library builds, dumped as the value of a key at `depth`.
void ValueText(std::string &text, const Json &value, int depth);

// The keys of `head` as dump(2) writes an object at `depth` (levels of two spaces), without
// its close: the rows follow.
std::string OpenItem(const Json &head, int depth);

// The object of a group's cell at `depth`: its statistic (median or best) under that name,
// lowest, highest and count.
void MedianText(std::string &text, int depth, const char *statistic, double median, double low,
                double high, int64_t count);

// A row's objects of one operation's types at `depth`, each figure written by `cell`.
template <typename CellWriter>
void TypesText(std::string &text, int depth, CellWriter cell) {
    text.push_back('{');
    for (int32_t type = 0; type < resultTypes; ++type) {
        Key(text, depth + 1, typeNames[type], type == 0);
        cell(type);
    }
    NewLine(text, depth);
    text.push_back('}');
}

// An array of `count` objects at `depth`, each written by `item` from its first key on.
template <typename ItemWriter>
void ArrayText(std::string &text, int depth, int32_t count, ItemWriter item) {
    if (count <= 0) {
        text.append("[]");
        return;
    }
    text.push_back('[');
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) text.push_back(',');
        NewLine(text, depth + 1);
        text.push_back('{');
        item(i);
        NewLine(text, depth + 1);
        text.push_back('}');
    }
    NewLine(text, depth);
    text.push_back(']');
}
