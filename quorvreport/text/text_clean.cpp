// Texts from a results file made safe for the outputs.
#include "quorvreport/text/text_clean.h"

#include <cstdint>
#include <cstring>

// Makes text fit for HTML and CSV in two steps, cleaning and escaping. CleanText takes each byte
// for a Latin-1 character and returns valid UTF-8, so 0xE9 becomes 0xC3 0xA9, with control bytes
// turned into '?'. CleanName keeps text that is already valid UTF-8. HtmlText and CsvField do both
// steps; HtmlEscaped and CsvQuoted only escape, and are the ones for text already cleaned, whose
// non-ASCII characters a second cleaning would encode twice.
std::string CleanText(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            out += '?';
        } else if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xc0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3f));
        }
    }
    return out;
}

namespace {

// The length of the UTF-8 sequence at text[at], or 0 when none begins there (a stray
// continuation byte, an overlong form, a surrogate, past U+10FFFF, or cut off).
size_t Utf8Length(const std::string &text, size_t at) {
    const unsigned char first = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    uint32_t code = 0;
    uint32_t least = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 only code points past
    // the limit, so no branch takes them.
    if (first >= 0xc2 && first <= 0xdf) {
        length = 2, code = first & 0x1fu, least = 0x80;
    } else if (first >= 0xe0 && first <= 0xef) {
        length = 3, code = first & 0x0fu, least = 0x800;
    } else if (first >= 0xf0 && first <= 0xf4) {
        length = 4, code = first & 0x07u, least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3fu);
    }
    // `least` is the smallest code point that needs this length: E0 80 80 decodes to 0, below
    // 0x800, and is refused as overlong.
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

bool IsUtf8(const std::string &text) {
    for (size_t at = 0; at < text.size();) {
        // ASCII is stepped over here because Utf8Length returns 0 for it.
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const size_t length = Utf8Length(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

}  // namespace

std::string CleanName(const std::string &name) {
    if (!IsUtf8(name)) return CleanText(name);
    std::string out = name;
    // The bytes of longer UTF-8 sequences are all 0x80 or above, so replacing control bytes cannot
    // break one.
    for (char &c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

std::string HtmlText(const std::string &text) {
    return HtmlEscaped(CleanText(text));
}

// Works in a single pass, so the ampersands of the entities it writes are not escaped again.
std::string HtmlEscaped(const std::string &utf8) {
    std::string out;
    for (char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string CsvField(const std::string &text) {
    return CsvQuoted(CleanText(text));
}

std::string CsvQuoted(const std::string &clean) {
    // A spreadsheet takes a field that begins so for a formula; an apostrophe keeps it text.
    const bool formula = !clean.empty() && std::strchr("=+-@\t\r", clean.front()) != nullptr;
    // Line breaks do not lead to quoting, so control characters must be gone by now, as CleanText
    // sees to for CsvField.
    const bool quote = formula || clean.find_first_of(",\"") != std::string::npos ||
                       (!clean.empty() && (clean.front() == ' ' || clean.back() == ' '));
    if (!quote) return clean;
    // The field =1+2 comes out as "'=1+2", and a quote inside a quoted field is doubled.
    std::string out = formula ? "\"'" : "\"";
    for (char c : clean) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Strips spaces only, not tabs; a text of nothing but spaces gives an empty one.
std::string Trimmed(const std::string &text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
