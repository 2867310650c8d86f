// Texts from a results file made safe for the outputs: 8-bit ANSI as UTF-8, control bytes
// as '?', and the quoting of HTML and CSV.
#pragma once

#include <string>

// `text` as UTF-8: bytes 0x80 and up taken as Latin-1, control bytes replaced by '?'.
std::string CleanText(const std::string &text);

// CleanText, with & < > " ' as HTML character references.
std::string HtmlText(const std::string &text);

// CleanText, quoted for CSV when it holds a comma, a quote or leading or trailing spaces; a
// text beginning with = + - @ TAB or CR gets a leading apostrophe inside the quotes, so
// that no spreadsheet takes it for a formula.
std::string CsvField(const std::string &text);

// Leading and trailing spaces removed.
std::string Trimmed(const std::string &text);
