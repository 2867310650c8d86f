// Matching a line against the printf format that wrote it: literal text byte for byte,
// numbers in their fields exactly as printf aligns them.
#include "report/line_match.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

struct Conversion {
    size_t width;       // minimum field width; 0 when none is given
    int32_t precision;  // digits after the point; -1 when none is given
    int32_t longs;      // the 'l's before the kind: 2 for %llu
    char kind;          // 'd', 'u', 'f' or 's'
};

// The powers of ten that a double holds exactly.
const int32_t exactPowersOfTen = 23;
const double powersOfTen[exactPowersOfTen] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Parses the conversion after a '%' at format[at]; returns the offset past it, or 0 when
// the layout does not use such a conversion.
size_t ParseConversion(const char *format, size_t at, Conversion *conversion) {
    size_t i = at;
    conversion->width = 0;
    conversion->precision = -1;
    while (IsDigit(format[i]))
        conversion->width = conversion->width * 10 + static_cast<size_t>(format[i++] - '0');
    if (format[i] == '.') {
        ++i;
        conversion->precision = 0;
        while (IsDigit(format[i]))
            conversion->precision = conversion->precision * 10 + (format[i++] - '0');
    }
    conversion->longs = 0;
    while (format[i] == 'l') {
        ++conversion->longs;
        ++i;
    }
    conversion->kind = format[i];
    if (conversion->kind != 'd' && conversion->kind != 'u' && conversion->kind != 'f' &&
        conversion->kind != 's')
        return 0;
    return i + 1;
}

bool StartsWith(const char *line, size_t length, size_t at, const char *word) {
    const size_t n = std::strlen(word);
    return length - at >= n && std::memcmp(line + at, word, n) == 0;
}

// The largest value each integer conversion can print: %d of an int32_t, %u of a uint32_t,
// %llu of a uint64_t.
uint64_t LargestOf(const Conversion &conversion) {
    if (conversion.kind == 'd') return 2147483648u;  // the magnitude of INT32_MIN
    return conversion.longs >= 2 ? ~static_cast<uint64_t>(0) : 4294967295u;
}

// The token of an integer at line[at, end): a '-' only for %d, digits with no leading zero
// (0 is "0"), within the range of its type. Its length, or 0 when there is none.
size_t IntegerToken(const Conversion &conversion, const char *line, size_t end, size_t at,
                    double *value) {
    size_t i = at;
    const bool negative = i < end && line[i] == '-' && conversion.kind == 'd';
    if (negative) ++i;
    const size_t digitsStart = i;
    uint64_t number = 0;
    const uint64_t largest = LargestOf(conversion) - (conversion.kind == 'd' && !negative);
    while (i < end && IsDigit(line[i])) {
        const uint64_t digit = static_cast<uint64_t>(line[i] - '0');
        if (number > (largest - digit) / 10) return 0;
        number = number * 10 + digit;
        ++i;
    }
    const size_t digits = i - digitsStart;
    if (digits == 0 || (digits > 1 && line[digitsStart] == '0') || (negative && number == 0))
        return 0;
    // "%.d" prints a zero as no digits at all.
    if (number == 0 && conversion.precision == 0) return 0;
    *value = negative ? -static_cast<double>(number) : static_cast<double>(number);
    return i - at;
}

// The token of a %f number at line[at, end): what printf prints for the value it spells,
// byte for byte (so no leading zeros, no '+', the number of decimals the format gives).
// Its length, or 0 when there is none.
size_t FloatToken(const Conversion &conversion, const char *line, size_t end, size_t at,
                  double *value) {
    size_t i = at;
    const bool negative = i < end && line[i] == '-';
    if (negative) ++i;
    if (i < end && (line[i] == 'i' || line[i] == 'n')) {
        const bool infinite = StartsWith(line, end, i, "inf");
        if (!infinite && !StartsWith(line, end, i, "nan")) return 0;
        const double magnitude = infinite ? std::numeric_limits<double>::infinity()
                                          : std::numeric_limits<double>::quiet_NaN();
        *value = negative ? -magnitude : magnitude;
        return i + 3 - at;
    }
    const size_t digitsStart = i;
    // The digits' integer, exact while there are at most 19 of them.
    uint64_t whole = 0;
    for (; i < end && IsDigit(line[i]); ++i)
        whole = whole * 10 + static_cast<uint64_t>(line[i] - '0');
    // printf writes a single 0 before the point of a value under 1, and no leading zero else.
    if (i == digitsStart || (i - digitsStart > 1 && line[digitsStart] == '0')) return 0;
    // printf's default precision is 6; the layout always gives one.
    const int32_t places = conversion.precision < 0 ? 6 : conversion.precision;
    if (places > 0) {
        if (i >= end || line[i] != '.') return 0;
        ++i;
        for (int32_t p = 0; p < places; ++p, ++i) {
            if (i >= end || !IsDigit(line[i])) return 0;
            whole = whole * 10 + static_cast<uint64_t>(line[i] - '0');
        }
    }
    const size_t length = i - at;
    const size_t digits = i - digitsStart - (places > 0 ? 1 : 0);
    if (digits <= 15 && places < exactPowersOfTen) {
        // The integer is exact, and so is the power of ten: their quotient, rounded once, is
        // the double nearest the text, as from_chars would give it, only sooner. With at most
        // 15 digits, neighbouring doubles there lie at most 2^-52 of the number apart, less
        // than one unit of the last decimal, so printf prints this very text back.
        const double number = static_cast<double>(whole) / powersOfTen[places];
        *value = negative ? -number : number;
        return length;
    }
    double number = 0.0;
    const std::from_chars_result read =
        std::from_chars(line + at, line + i, number, std::chars_format::fixed);
    if (read.ec != std::errc() || read.ptr != line + i) return 0;
    // The number is the double nearest the text, so the two differ by at most half the step
    // between neighbouring doubles there. Where that step is finer than the last decimal,
    // printf rounds the number back to this very text. Where it is not (whole figures from
    // 2^52 on, thousandths from 2^43), the text must be the number's own digits as printf
    // writes them: text with digits no double has is refused.
    int exponent = 0;
    std::frexp(number, &exponent);
    const int stepExponent = std::max(exponent, std::numeric_limits<double>::min_exponent) -
                             std::numeric_limits<double>::digits;
    const double log2Of10 = 3.321928094887362;
    if (-stepExponent <= places * log2Of10) {
        char printed[std::numeric_limits<double>::max_exponent10 + 400];
        const std::to_chars_result written = std::to_chars(
            printed, printed + sizeof printed, number, std::chars_format::fixed, places);
        if (written.ec != std::errc() || static_cast<size_t>(written.ptr - printed) != length ||
            std::memcmp(printed, line + at, length) != 0)
            return 0;
    }
    *value = number;
    return length;
}

// A numeric field at line[at]: padding spaces and a token, aligned as printf aligns them. A
// padded field is exactly its width, so a number that fills the next field stays apart.
size_t MatchNumber(const Conversion &conversion, const char *line, size_t length, size_t at,
                   LineFields *fields) {
    size_t spaces = 0;
    while (at + spaces < length && line[at + spaces] == ' ') ++spaces;
    double value = 0.0;
    const bool padded = spaces > 0 && spaces < conversion.width;
    const size_t end = padded && at + conversion.width < length ? at + conversion.width : length;
    size_t token = conversion.kind == 'f'
                       ? FloatToken(conversion, line, end, at + spaces, &value)
                       : IntegerToken(conversion, line, end, at + spaces, &value);
    if (token == 0) {
        // "%7.d" prints a zero as nothing but its padding.
        if (conversion.kind == 'f' || conversion.precision != 0 || spaces < conversion.width ||
            conversion.width == 0 || (at + spaces < end && IsDigit(line[at + spaces])))
            return noMatch;
        spaces = conversion.width;
    } else if (spaces != (conversion.width > token ? conversion.width - token : 0)) {
        return noMatch;
    }
    if (fields->numberCount < maxLineNumbers) fields->numbers[fields->numberCount] = value;
    ++fields->numberCount;
    return at + spaces + token;
}

// The last place at or after `at` where the literal text format[0, count) appears in the
// line; noMatch when it does not.
size_t LastLiteral(const char *literal, size_t count, const char *line, size_t length, size_t at) {
    if (length - at < count) return noMatch;
    for (size_t start = length - count + 1; start-- > at;) {
        if (std::memcmp(line + start, literal, count) == 0) return start;
    }
    return noMatch;
}

}  // namespace

size_t MatchFormat(const char *format, const char *line, size_t length, size_t from,
                   LineFields *fields) {
    size_t pos = from;
    size_t f = 0;
    while (format[f] != '\0') {
        if (format[f] != '%' || format[f + 1] == '%') {
            if (format[f] == '%') ++f;
            if (pos >= length || line[pos] != format[f]) return noMatch;
            ++pos;
            ++f;
            continue;
        }
        Conversion conversion;
        const size_t next = ParseConversion(format, f + 1, &conversion);
        if (next == 0) return noMatch;
        f = next;
        if (conversion.kind == 's') {
            size_t literal = 0;
            while (format[f + literal] != '\0' && format[f + literal] != '%') ++literal;
            const size_t end =
                literal == 0 ? length : LastLiteral(format + f, literal, line, length, pos);
            if (end == noMatch) return noMatch;
            fields->text = line + pos;
            fields->textLength = end - pos;
            pos = end;
            continue;
        }
        pos = MatchNumber(conversion, line, length, pos, fields);
        if (pos == noMatch) return noMatch;
    }
    return pos;
}

bool MatchLine(const char *format, const char *line, size_t length, LineFields *fields) {
    fields->numberCount = 0;
    fields->text = nullptr;
    fields->textLength = 0;
    return MatchFormat(format, line, length, 0, fields) == length;
}

bool IsLine(const char *text, const char *line, size_t length) {
    return std::strlen(text) == length && std::memcmp(text, line, length) == 0;
}
