// Texts from a results file made safe for the outputs.
#include "quorvreport/text_clean.h"

#include <cstring>

// Turns raw bytes into text that each output format can hold. HtmlText and CsvField both pass
// their input through CleanText before adding their own quoting, so they see UTF-8 with the
// control bytes below 0x20 and 0x7f already replaced; Trimmed works on the text as given. A byte
// from 0x80 up becomes two: 0xe9 gives 0xc3 0xa9.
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

std::string HtmlText(const std::string &text) {
    std::string out;
    for (char c : CleanText(text)) {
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
    const std::string clean = CleanText(text);
    // A spreadsheet takes a field that begins so for a formula; an apostrophe keeps it text.
    const bool formula = !clean.empty() && std::strchr("=+-@\t\r", clean.front()) != nullptr;
    // Line breaks need no test here, as CleanText has already turned them into '?'.
    const bool quote = formula || clean.find_first_of(",\"") != std::string::npos ||
                       (!clean.empty() && (clean.front() == ' ' || clean.back() == ' '));
    if (!quote) return clean;
    std::string out = formula ? "\"'" : "\"";
    for (char c : clean) {
        // A quote inside the field is doubled, as CSV asks, so that it does not end the field.
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string Trimmed(const std::string &text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    // A non-space is known to exist here, so the search from the end finds one too: for two
    // spaces, "ab" and a space, the positions are 2 and 3 and the length is 2.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
