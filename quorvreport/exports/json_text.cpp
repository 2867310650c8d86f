// The JSON document's text primitives that are not written per figure.
#include "quorvreport/exports/json_text.h"

#include "quorvreport/text/text_clean.h"

Json Figure(double value) {
    if (!std::isfinite(value)) return nullptr;
    if (IsWholeFigure(value)) return static_cast<int64_t>(value);
    return value;
}

// Printable ASCII other than the quote and the backslash stands as it is.
void StringText(std::string &text, const char *value) {
    // Bytes above 0x7e reach the library whether char is signed or not: as signed they are
    // negative and so below 0x20. The library throws on invalid UTF-8.
    for (const char *c = value; *c; ++c)
        if (*c < 0x20 || *c > 0x7e || *c == '"' || *c == '\\') {
            // Nothing has been appended yet, so the library writes the whole string with its
            // quotes.
            text.append(Json(value).dump());
            return;
        }
    text.append("\"").append(value).append("\"");
}

void PartTimesText(std::string &text, int depth, bool first, const char *status, double seconds,
                   const char *start, const char *end) {
    Key(text, depth, "status", first);
    StringText(text, status);
    Key(text, depth, "secondsPerTest", false);
    FigureText(text, seconds);
    Key(text, depth, "start", false);
    StringText(text, CleanText(start).c_str());
    Key(text, depth, "end", false);
    if (end)
        StringText(text, CleanText(end).c_str());
    else
        text.append("null");
}

// Here depth counts spaces, not levels; callers pass twice their level.
std::string Indented(const std::string &text, size_t depth) {
    std::string indented;
    indented.reserve(text.size() + text.size() / 8);
    size_t from = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
        indented.append(text, from, end + 1 - from).append(depth, ' ');
        from = end + 1;
    }
    // The rest after the last line end, or the whole text when it has none.
    indented.append(text, from, std::string::npos);
    return indented;
}

// The first line gets no indent because it follows its key.
void ValueText(std::string &text, const Json &value, int depth) {
    text.append(Indented(value.dump(2), static_cast<size_t>(2 * depth)));
}

std::string OpenItem(const Json &head, int depth) {
    std::string text = head.dump(2);
    // Cuts the closing line end and brace, so head needs at least one key: an empty object dumps
    // as two characters and would vanish. The caller adds further keys with first false and closes
    // the object itself.
    text.resize(text.size() - 2);
    return Indented(text, static_cast<size_t>(2 * depth));
}

void MedianText(std::string &text, int depth, const char *statistic, double median, double low,
                double high, int64_t count) {
    text.push_back('{');
    Key(text, depth + 1, statistic, true);
    FigureText(text, median);
    Key(text, depth + 1, "min", false);
    FigureText(text, low);
    Key(text, depth + 1, "max", false);
    FigureText(text, high);
    Key(text, depth + 1, "count", false);
    Integer(text, count);
    NewLine(text, depth);
    text.push_back('}');
}
