// The plot area, its axes, its shading and the pieces of a legend, shared by every chart.
#include "quorvreport/page/chart_frame.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "quorvreport/page/svg_text.h"

// Lays out a chart's plot area and writes its SVG pieces. SizeX turns a row of the size axis into
// an x, LinearY and LogY turn a value into a y, and grid, shading and ticks are placed through
// them. Titled has to run first, since a narrow frame's plot starts below its wrapped title. Text
// is measured by estimate: TextWidth adds up character advances, WrappedLines breaks by it and
// EvenLines balances the lines. Code that reserves room and code that draws must wrap the same
// text with the same width and size, or the parts overlap.
const char *const sizeAxisLabels[sizeAxisRows] = {
    "4K", "8K", "16K", "32K", "64K", "128K", "256K", "512K", "1M", "2M",
    "4M", "8M", "16M", "32M", "64M", "128M", "256M", "512M", "1G"};

namespace {

// A tick step of 1, 2 or 5 times a power of ten giving at most six steps up to `top`.
double TickStep(double top) {
    // Brings magnitude to the largest power of ten not above top / 6, upwards for large values and
    // downwards for small ones. The 1e-300 bound stops the division before it could reach zero.
    double magnitude = 1.0;
    while (magnitude * 10 <= top / 6) magnitude *= 10;
    while (magnitude > top / 6 && magnitude > 1e-300) magnitude /= 10;
    // For a top of 5200 the magnitude is 100; 100, 200 and 500 cover only 600, 1200 and 3000 in
    // six steps, so the step is 1000. For a top of 1 it is 0.2.
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * magnitude * 6 >= top) return factor * magnitude;
    }
    // Reached only if rounding makes the factor 10 miss, since ten times the magnitude is above
    // top / 6.
    return 10 * magnitude;
}

std::string TickText(double value) {
    char text[64];
    // Whole ticks as whole numbers; a ratio's 1.5 as it is.
    std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f" : "%.6g", value);
    return text;
}

// The narrow layout's title: its lines, a title of 17 pixels in bold from 8 pixels in.
const int narrowTitleSize = 17;
const double narrowTitleStep = 21;
const double narrowTitleFirst = 24;

// A title or a caption in as few lines as at most `width` takes, of about one length.
std::vector<std::string> EvenLines(const std::string &text, double width, double size, bool bold) {
    // The fewest lines the full width allows; the search below narrows the width without going
    // over this count.
    const std::vector<std::string> lines = WrappedLines(text, width, size, bold);
    // No width below the average line length can hold the text in that many lines, so the search
    // starts there.
    double shortest = TextWidth(text, size, bold) / static_cast<double>(lines.size());
    double longest = width;
    for (int k = 0; k < 12 && lines.size() > 1; ++k) {
        const double tried = (shortest + longest) / 2;
        // Halves the interval twelve times. longest is at each moment a width known to keep the
        // line count, so the final wrap with it adds no line. A text of 400 in a width of 320
        // takes two lines and is searched between 200 and 320.
        if (WrappedLines(text, tried, size, bold).size() > lines.size())
            shortest = tried;
        else
            longest = tried;
    }
    return WrappedLines(text, longest, size, bold);
}

std::vector<std::string> NarrowTitleLines(const ChartFrame &frame, const std::string &title) {
    // Leaves 8 pixels on either side. Titled counts these lines and ChartTitle draws them, so both
    // go through here.
    return EvenLines(title, frame.width - 16, narrowTitleSize, true);
}

// The advances of the printable ASCII characters, from ' ' on, in 2048ths of an em, of the
// first face the charts name (the others are narrower); a character beyond them as a digit.
const int16_t advances[95] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};

double Advance(unsigned char c) {
    // The range test also keeps the index within the table's 95 entries; 1303 is the advance of a
    // digit.
    return c >= ' ' && c <= '~' ? advances[c - ' '] : 1303;
}

// Where to break the word text[at, end) that is wider than `width`: after the last '/', '-',
// '_' or '.' that fits, else after the last character that does (never within a character of
// UTF-8 or an entity), at least one character in.
size_t WordBreak(const std::string &text, size_t at, size_t end, double width, double size,
                 bool bold) {
    // fits is the end of the last whole character that fits, mark the end of the last one that
    // allows a nicer break. Both start at `at`, which stands for none found yet.
    size_t fits = at;
    size_t mark = at;
    for (size_t i = at; i < end;) {
        size_t next = i + 1;
        // An entity such as &amp; is stepped over as one character, provided its semicolon lies
        // within the word.
        if (text[i] == '&' && text.find(';', i) < end) next = text.find(';', i) + 1;
        while (next < end && (static_cast<unsigned char>(text[next]) & 0xc0) == 0x80) ++next;
        // The first character is accepted without a test of its width, so the result lies beyond
        // `at` and WrappedLines moves on even in a width too small for one character.
        if (fits > at && TextWidth(text.substr(at, next - at), size, bold) > width) break;
        fits = next;
        if (std::strchr("/-_.", text[i])) mark = next;
        i = next;
    }
    return mark > at ? mark : fits;
}

}  // namespace

ChartFrame Titled(const ChartFrame &layout, const std::string &title) {
    ChartFrame frame = layout;
    // The wide layout keeps its title on one line, so its frame needs no change.
    if (!layout.narrow) return frame;
    const double lines = static_cast<double>(NarrowTitleLines(layout, title).size());
    // The title's lines, the value caption's line under them, then the plot.
    frame.top = narrowTitleFirst + narrowTitleStep * (lines - 1) + 22 + 12;
    return frame;
}

double TextWidth(const std::string &text, double size, bool bold) {
    // Summed in 2048ths of an em and scaled at the end: ten digits are 13030 units, which at size
    // 12 come to about 78.6 pixels with the spare 3 %.
    double units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Expects text already escaped for markup: an ampersand with a semicolon somewhere after
        // it is taken as an entity and counted as one letter x. i is left on the semicolon, and
        // the loop steps past it.
        if (c == '&' && text.find(';', i) != std::string::npos) {
            i = text.find(';', i);
            units += Advance('x');
        } else if (text.compare(i, 2, "\u00b7") == 0) {
            units += Advance('.');  // the middle dot between the parts of a legend's entry
            // The middle dot is two bytes in UTF-8, and this skips the second.
            ++i;
        } else if (c < 0x80 || (c & 0xc0) == 0xc0) {
            // Continuation bytes match no branch and add nothing, so a character of several bytes
            // is counted once.
            units += Advance(c);  // ASCII, or the lead byte of a character in UTF-8
        }
    }
    // Bold is about a tenth wider; and 3 % to spare for the rendering's rounding.
    return units / 2048 * size * (bold ? 1.1 : 1.0) * 1.03;
}

std::vector<std::string> WrappedLines(const std::string &text, double width, double size,
                                      bool bold) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        // Only spaces were left, which make no line of their own.
        if (at == text.size()) break;
        // The longest run of whole words from `at` that fits; a word too wide alone (a path)
        // up to where it fits.
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        // The result may lie inside the word; what remains of it then begins the next line.
        if (TextWidth(text.substr(at, end - at), size, bold) > width)
            end = WordBreak(text, at, end, width, size, bold);
        // Adds whole words while they fit. After a cut inside a word text[next] is not a space, so
        // the loop does not run and the rest is not pulled back onto this line.
        for (size_t next = end; next < text.size() && text[next] == ' ';) {
            size_t after = text.find(' ', next + 1);
            if (after == std::string::npos) after = text.size();
            if (TextWidth(text.substr(at, after - at), size, bold) > width) break;
            end = after;
            next = after;
        }
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    // Gives at least one line even for empty text: EvenLines divides by the count and other
    // callers subtract one from it.
    if (lines.empty()) lines.push_back("");
    return lines;
}

double LineStep(int size) {
    // A quarter more than the font size, in whole pixels: 12 gives 15, and 11 gives 14 from 13.75.
    return std::round(size * 1.25);
}

double FrameBottom(const ChartFrame &frame) {
    return frame.top + frame.height;
}

double SizeX(const ChartFrame &frame, double row) {
    // Equal steps per row make the log 2 scale, as each row is twice the size before. row may be
    // fractional, which RegionLeft and RegionRight use to reach halfway between two sizes.
    return frame.left + (frame.right - frame.left) * row / (sizeAxisRows - 1);
}

double RegionLeft(const ChartFrame &frame, int32_t first) {
    // Regions meet halfway between rows: one ending at row 3 and one starting at row 4 share the x
    // of 3.5. The first region stops at the plot's edge instead.
    return first == 0 ? frame.left : SizeX(frame, first - 0.5);
}

double RegionRight(const ChartFrame &frame, int32_t last) {
    return last >= sizeAxisRows - 1 ? frame.right : SizeX(frame, last + 0.5);
}

bool Plotted(double figure) {
    // Zero is refused along with inf and nan; on a logarithmic axis it would have no position.
    return std::isfinite(figure) && figure > 0.0;
}

LinearAxis LinearAxisTo(double highest) {
    const double top = highest > 0.0 ? highest : 1.0;
    const double step = TickStep(top);
    // The top is rounded up to a whole number of steps, so the highest grid line is the upper edge
    // of the plot: 5200 with a step of 1000 gives 6000.
    return LinearAxis{step, step * std::ceil(top / step)};
}

double LinearY(const ChartFrame &frame, double top, double value) {
    // SVG counts y downwards, hence the subtraction from the bottom: 0 lies on the bottom edge and
    // top on the upper one. top must not be zero.
    return FrameBottom(frame) - frame.height * value / top;
}

std::string LinearGrid(const ChartFrame &frame, const LinearAxis &axis) {
    std::string svg;
    // Each tick is k times the step rather than a running sum, so errors do not add up, and the
    // small tolerance keeps the topmost line from being lost to rounding. The line at 0 is solid,
    // the others dashed.
    for (int k = 0; k <= 20 && k * axis.step <= axis.top * (1 + 1e-9); ++k)
        svg += GridLine(frame, LinearY(frame, axis.top, k * axis.step), k != 0,
                        TickText(k * axis.step));
    return svg;
}

LogAxis DecadesAround(double lowest, double highest) {
    // Both figures must be above zero for the logarithm. 1.5 to 80 spans the decades 0 to 2.
    LogAxis axis{std::floor(std::log10(lowest)), std::ceil(std::log10(highest))};
    // When both figures are the same power of ten, say 10, floor and ceil agree on 1; one more
    // decade keeps LogY from dividing by zero.
    if (axis.highDecade <= axis.lowDecade) axis.highDecade = axis.lowDecade + 1;
    return axis;
}

double LogY(const ChartFrame &frame, const LogAxis &axis, double value) {
    // The share of the decades below the value, measured up from the bottom: on decades 0 to 2 a
    // value of 10 lies halfway.
    return FrameBottom(frame) -
           frame.height * (std::log10(value) - axis.lowDecade) / (axis.highDecade - axis.lowDecade);
}

std::string ChartOpen(const ChartFrame &frame, const char *kind, const std::string &attributes,
                      int height) {
    const std::string h = std::to_string(height);
    const std::string w = std::to_string(frame.width);
    // attributes follows the class directly, so it has to begin with a space. The element is left
    // open, and the caller adds the closing tag after its content.
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"") + kind +
           (frame.narrow ? " narrow" : "") + "\"" + attributes + " width=\"" + w + "\" height=\"" +
           h + "\" viewBox=\"0 0 " + w + " " + h +
           "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n<rect width=\"" + w +
           "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
}

std::string ChartTitle(const ChartFrame &frame, const std::string &title, int baseline) {
    const char style[] = " font-size=\"17\" font-weight=\"bold\" fill=\"#222\"";
    // The narrow layout ignores baseline and starts at narrowTitleFirst, the figure Titled used to
    // make room. The title is inserted as markup in each layout, so it must arrive escaped.
    if (frame.narrow)
        return TextRows(std::string(" class=\"chart-title\" text-anchor=\"start\"") + style,
                        NarrowTitleLines(frame, title), 8, narrowTitleFirst, narrowTitleStep) +
               "\n";
    if (frame.tenthsEverywhere)
        return SvgText(frame.left, baseline, std::string(" text-anchor=\"start\"") + style, title) +
               "\n";
    return "<text x=\"" + Coordinate(frame.left) + "\" y=\"" + std::to_string(baseline) + "\"" +
           style + ">" + title + "</text>\n";
}

std::string GridLine(const ChartFrame &frame, double y, bool dashed, const std::string &label) {
    // The label is set a third of the text size below the line, which centres its digits on it,
    // and ends 6 pixels left of the plot.
    return SvgLine(frame.left, y, frame.right, y,
                   std::string("stroke=\"#c8c8c8\"") + Dash(dashed ? "2 3" : "")) +
           "\n" + SvgText(frame.left - 6, y + frame.textSize / 3.0, " text-anchor=\"end\"", label) +
           "\n";
}

std::string Axes(const ChartFrame &frame, const std::string &gridLines, const char *sizeCaption,
                 const char *valueCaption) {
    const double bottom = FrameBottom(frame);
    std::string svg = "<g class=\"axes\" font-size=\"" + std::to_string(frame.textSize) +
                      "\" fill=\"#333\">\n" + gridLines;
    for (int r = 0; r < sizeAxisRows; ++r) {
        const double x = SizeX(frame, r);
        svg += SvgLine(x, bottom, x, bottom + 5, "stroke=\"#666\"") + "\n";
        // Each size has its tick, but a label appears only at each labelEvery-th row: with 2 they
        // read 4K, 16K, 64K. This keeps the labels of a small plot from running together.
        if (r % frame.labelEvery == 0)
            svg += SvgText(x, bottom + 2 * frame.textSize - 6, " text-anchor=\"middle\"",
                           sizeAxisLabels[r]) +
                   "\n";
    }
    // The border follows the grid lines, so it covers their ends at the edges of the plot.
    svg += SvgRect(frame.left, frame.top, frame.right - frame.left, frame.height,
                   "fill=\"none\" stroke=\"#666\"") +
           "\n";
    if (frame.narrow) {
        // The size caption in lines under the plot; the value caption above it, level.
        svg += TextRows(" class=\"axis-caption\" text-anchor=\"middle\"",
                        EvenLines(sizeCaption, frame.width - 16, frame.textSize, false),
                        frame.width / 2.0, bottom + 3 * frame.textSize, LineStep(frame.textSize)) +
               "\n" +
               SvgClassText("axis-caption", 8, frame.top - 14, " text-anchor=\"start\"",
                            valueCaption) +
               "\n";
        // The narrow layout is complete here; the centred caption and the turned one below belong
        // to the wide layout.
        return svg + "</g>\n";
    }
    svg += SvgText((frame.left + frame.right) / 2, bottom + 36, " text-anchor=\"middle\"",
                   sizeCaption) +
           "\n";
    // Turned to run up the left edge, centred on the plot.
    const std::string middle = Coordinate(frame.top + frame.height / 2);
    // The rotation is about the text's own anchor point, so it turns in place and stays centred on
    // the plot's height.
    svg += std::string("<text x=\"") + (frame.tenthsEverywhere ? "18.0" : "18") + "\" y=\"" +
           middle + "\" text-anchor=\"middle\" transform=\"rotate(-90 18 " + middle + ")\">" +
           valueCaption + "</text>\n";
    return svg + "</g>\n";
}

double CaptionBaseline(const ChartFrame &frame, const char *sizeCaption) {
    // The baseline of the first caption line, at the distance from the plot that Axes uses for its
    // narrow caption.
    const double first = FrameBottom(frame) + 3 * frame.textSize;
    if (!frame.narrow) return first;
    // Must wrap exactly as Axes does, with the same width, size and weight, so that the result is
    // the baseline of the last line drawn. Whatever the chart places below the caption is measured
    // from it.
    const size_t lines = EvenLines(sizeCaption, frame.width - 16, frame.textSize, false).size();
    return first + LineStep(frame.textSize) * static_cast<double>(lines - 1);
}

std::string LevelShading(const ChartFrame &frame, const CacheLevels &levels) {
    std::string svg = "<g class=\"cache-levels\">\n";
    for (int32_t i = 0; i < levels.regionCount; ++i) {
        const double left = RegionLeft(frame, levels.firstRow[i]);
        const double right = RegionRight(frame, levels.lastRow[i]);
        const bool ram = std::string(levels.label[i]) == "RAM";
        // RAM has a warm tint of its own; the caches alternate between two blues so that
        // neighbouring regions can be told apart.
        const char *fill = ram ? "#f8e9dc" : (i % 2 ? "#eaf1f8" : "#d9e6f3");
        svg += SvgRect(left, frame.top, right - left, frame.height,
                       std::string("fill=\"") + fill + "\"") +
               "\n" +
               SvgClassText("cache-label", (left + right) / 2, frame.top + 18,
                            " text-anchor=\"middle\" font-size=\"15\" font-weight=\"bold\" "
                            "fill=\"#4a5a6a\"",
                            levels.label[i]) +
               "\n";
    }
    return svg + "</g>\n";
}

std::string SeriesGroup(const std::string &attributes, const std::string &points, const char *dash,
                        const std::string &marks) {
    // Stroke and fill colours are expected in attributes, from where line and markers inherit
    // them; the polyline overrides the fill, as it would otherwise be filled as an area.
    return "<g" + attributes + ">\n<polyline points=\"" + points +
           "\" fill=\"none\" stroke-width=\"2\"" + Dash(dash) + "/>\n" + marks + "\n</g>\n";
}

std::string LegendLine(double x, double baseline, const std::string &style) {
    // Raised 4 above the baseline, so the sample runs through the middle of the letters beside it.
    return SvgLine(x, baseline - 4, x + 28, baseline - 4, style);
}

std::string Stroke(const char *colour, const char *width, const char *dash) {
    return std::string("stroke=\"") + colour + "\" stroke-width=\"" + width + "\"" + Dash(dash);
}

std::string FlowText(const ChartFrame &frame, double x, double baseline,
                     const std::string &attributes, const std::string &text, int size,
                     double *last) {
    // Keeps 6 pixels free at the right edge of the drawing.
    const std::vector<std::string> lines = WrappedLines(text, frame.width - 6 - x, size, false);
    *last = baseline;
    // last is set on this path too, so the caller can place what follows below the text however
    // many lines it took.
    if (lines.size() == 1) return SvgText(x, baseline, attributes, text);
    const double step = LineStep(size);
    *last = baseline + step * static_cast<double>(lines.size() - 1);
    return TextRows(attributes, lines, x, baseline, step);
}

std::string TextRows(const std::string &attributes, const std::vector<std::string> &lines, double x,
                     double y, double lineHeight) {
    std::string svg = "<text" + attributes + ">";
    for (const std::string &line : lines) {
        // Each line has its own absolute position, so the text does not flow on from the line
        // before. The lines are inserted as markup and must be escaped already.
        svg +=
            "<tspan x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\">" + line + "</tspan>";
        y += lineHeight;
    }
    return svg + "</text>";
}
