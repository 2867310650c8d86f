// Texts from a results file made safe for the outputs: 8-bit ANSI as UTF-8, control bytes
// as '?', and the quoting of HTML and CSV. File names as UTF-8 when they are.
#pragma once

#include <string>

// `text` as UTF-8: bytes 0x80 and up taken as Latin-1, control bytes replaced by '?'.
std::string CleanText(const std::string &text);

// A file name as UTF-8: kept as it is when it is valid UTF-8 (as names on Linux are), else
// taken as CleanText takes a text; control bytes as '?' either way.
std::string CleanName(const std::string &name);

// UTF-8 text with & < > " ' as HTML character references.
std::string HtmlEscaped(const std::string &utf8);
// HtmlEscaped(CleanText(text)).
std::string HtmlText(const std::string &text);

// UTF-8 text quoted for CSV when it holds a comma, a quote or leading or trailing spaces; a
// text beginning with = + - @ TAB or CR gets a leading apostrophe inside the quotes, so
// that no spreadsheet takes it for a formula.
std::string CsvQuoted(const std::string &utf8);
// CsvQuoted(CleanText(text)).
std::string CsvField(const std::string &text);

// Leading and trailing spaces removed.
std::string Trimmed(const std::string &text);
