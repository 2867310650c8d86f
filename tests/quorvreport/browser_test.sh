#!/usr/bin/env bash
# The HTML page as headless Chromium lays it out, for 1, 3 and 12 runs, a median, a best, a
# thread and a long-named page at 1400 and at 400 pixels: from the DOM the browser built (a
# copy of the page with a measuring script added; the page itself has none), nothing may reach
# past the width of the window or be cut off at the edge of its chart, every chart's text must
# be 10 CSS pixels or more (at 400 px the narrow drawings, at 1400 the wide ones) and none over
# another text or legend entry of its chart, every run must have a style of its own (colour and
# marker), each chart in both layouts one series per run and data type, and the cache levels
# must be labelled (shaded, or in a strip per run) with their source said. Screenshots are
# saved for people to look at.
# Usage: browser_test.sh PROGRAM BUILD_DIR
source "$(dirname "$0")/../support/test_preamble.sh"
set -eo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
out=$2/quorvreport-browser
screens=$2/screens
mkdir -p "$out" "$screens"
cd "$here"
three=(fixtures/default-run.txt fixtures/short-run-1.txt fixtures/short-run-2.txt)
# Twelve runs: the three of this machine four times over, as one file.
cat "${three[@]}" "${three[@]}" "${three[@]}" "${three[@]}" >"$out/twelve.txt"

browser=$(command -v chromium || command -v chromium-headless-shell || true)
[ -n "$browser" ] || { echo "no chromium: run scripts/install-deps.sh"; exit 1; }
# A fresh profile each time, in the scratch folder, nothing fetched or updated; no sandbox
# only where it cannot work, as root.
profile=$work/profile
flags=(--headless --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$profile" --hide-scrollbars)
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)

# A window is at least 500 px wide, so each page is laid out in a frame of the width under
# test, in a wrapper page whose script measures the frame's layout once everything is loaded
# and writes it into attributes of the wrapper's <body>, where --dump-dom shows them. The
# frame's srcdoc gives it the wrapper's origin; the page itself has no script.
wrap() {  # wrap PAGE WIDTH HEIGHT > WRAPPER
  python3 - "$@" <<'WRAP'
import html, sys
page, width, height = sys.argv[1], sys.argv[2], sys.argv[3]
measure = """
window.addEventListener("load", function () {
  var doc = document.getElementById("page").contentDocument, found = [];
  var width = doc.documentElement.clientWidth;
  function name(e) { return e.tagName.toLowerCase() + (e.getAttribute("class") ? "." + e.getAttribute("class").split(" ")[0] : ""); }
  var all = doc.body.querySelectorAll("*");
  for (var i = 0; i < all.length; ++i) {
    var e = all[i], r = e.getBoundingClientRect();
    if (r.width === 0 && r.height === 0) continue;
    var box = e.parentElement && e.parentElement.closest(".scroll");
    var chart = e.tagName.toLowerCase() !== "svg" && e.closest("svg.chart");
    if (chart) {
      var c = chart.getBoundingClientRect();
      if (r.right > c.right + 1 || r.left < c.left - 1) found.push(name(e) + " cut at the edge of its chart");
    } else if (!box && r.right > width + 0.5) {
      found.push(name(e) + " reaches " + Math.round(r.right) + " px");
    }
  }
  // Every text of every chart shown: its size on the screen (its font size times the scale of
  // its drawing), within its drawing's box, and none over another text or legend entry of its
  // chart; the entries of the page's legend none over another.
  var sizes = [], faults = [];
  function meets(a, b) {
    return Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 &&
           Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5;
  }
  function apart(kind, items) {
    for (var i = 0; i < items.length; ++i)
      for (var j = i + 1; j < items.length; ++j)
        if (meets(items[i].getBoundingClientRect(), items[j].getBoundingClientRect()))
          faults.push(kind + ": '" + items[i].textContent.slice(0, 30) + "' over '" + items[j].textContent.slice(0, 30) + "'");
  }
  var charts = doc.querySelectorAll(".charts > svg");
  for (var k = 0; k < charts.length; ++k) {
    var svg = charts[k], box = svg.getBoundingClientRect();
    if (box.width === 0) continue;
    var kind = svg.getAttribute("class"), scale = box.width / svg.viewBox.baseVal.width;
    var texts = svg.querySelectorAll("text"), least = 1e9, most = 0;
    for (var t = 0; t < texts.length; ++t) {
      var px = parseFloat(getComputedStyle(texts[t]).fontSize) * scale, r = texts[t].getBoundingClientRect();
      least = Math.min(least, px);
      most = Math.max(most, px);
      if (r.left < box.left - 0.5 || r.right > box.right + 0.5 || r.top < box.top - 0.5 || r.bottom > box.bottom + 0.5)
        faults.push(kind + ": '" + texts[t].textContent.slice(0, 40) + "' runs outside its chart");
    }
    sizes.push({kind: kind, texts: texts.length, least: least, most: most});
    apart(kind, texts);
    apart(kind + " legend", svg.querySelectorAll("g.legend-entry"));
  }
  var legends = doc.querySelectorAll("ul.legend");
  for (var l = 0; l < legends.length; ++l) apart("the page's legend", legends[l].querySelectorAll(":scope > li"));
  document.body.setAttribute("data-text-sizes", JSON.stringify(sizes));
  document.body.setAttribute("data-text-faults", faults.slice(0, 12).join("; "));
  document.body.setAttribute("data-width", width);
  document.body.setAttribute("data-scroll-width", doc.documentElement.scrollWidth);
  document.body.setAttribute("data-overflow", found.slice(0, 12).join("; "));
  document.body.setAttribute("data-dom", doc.documentElement.outerHTML);
});
"""
print('<!DOCTYPE html><html><head><meta charset="utf-8"><style>body{margin:0}iframe{border:0;display:block}</style></head><body>'
      '<iframe id="page" width="%s" height="%s" srcdoc="%s"></iframe><script>%s</script></body></html>'
      % (width, height, html.escape(open(page, encoding="utf-8").read(), quote=True), measure))
WRAP
}

render() {  # render NAME WIDTH HEIGHT FILE...: the page, its JSON, its measured DOM, a screenshot
  local name=$1 width=$2 height=$3
  shift 3
  "$program" --html -o "$out/$name.html" "$@"
  "$program" --json -o "$out/$name.json" "$@"
  wrap "$out/$name.html" "$width" "$height" >"$out/$name-$width.html"
  local window=$((width > 500 ? width : 500))
  timeout 120 "$browser" "${flags[@]}" --window-size="$window,$height" --dump-dom \
    "file://$out/$name-$width.html" >"$out/$name-$width.dom" 2>>"$out/chromium.log"
  timeout 120 "$browser" "${flags[@]}" --window-size="$window,$height" \
    --screenshot="$out/shot.png" "file://$out/$name-$width.html" >>"$out/chromium.log" 2>&1
  convert "$out/shot.png" -crop "${width}x${height}+0+0" +repage "$screens/quorvreport-$name-$width.png"
}

render one 1400 1600 fixtures/default-run.txt
render one 400 1600 fixtures/default-run.txt
render three 1400 2400 "${three[@]}"
render three 400 2400 "${three[@]}"
# The narrowest screens in common use.
render three 320 2400 "${three[@]}"
# Named as a user would name it, from the folder it is in.
(cd "$out" && render twelve 1400 3200 twelve.txt && render twelve 400 3200 twelve.txt)
render latency 1400 2800 fixtures/latency-run-1.txt
render latency 400 2800 fixtures/latency-run-1.txt
# A name too long for a line of the narrow layout, with no space to break it at.
long=results-of-the-machine-in-the-basement/latency-sweep-on-christmas-day-after-the-bios-update.txt
mkdir -p "$out/${long%/*}" && cp fixtures/latency-run-1.txt fixtures/threads-run.txt "$out/${long%/*}/"
cp fixtures/latency-run-1.txt "$out/$long"
(cd "$out" && render long 1400 2800 "$long" "${long%/*}/threads-run.txt" &&
  render long 400 4000 "$long" "${long%/*}/threads-run.txt")
# The median of ten repeats: its bands over the level shading of its own hue.
render median 1400 2400 --median fixtures/identical-runs.txt
# Two machines side by side: this machine's run (L1d 32 KB, L2 512 KB) as the base, and a run
# of the machine of the older fixtures (L1d 48 KB, L2 1 MB).
render compare 1400 4400 --compare --section 1 fixtures/identical-runs.txt fixtures/short-run-1.txt
render compare 400 4400 --compare --section 1 fixtures/identical-runs.txt fixtures/short-run-1.txt
render median 400 3200 --median fixtures/identical-runs.txt
render best 1400 2000 --best fixtures/disturbed-repeats.txt
render best 400 2800 --best fixtures/disturbed-repeats.txt
render threads 1400 3400 fixtures/threads-run.txt
render threads 400 4200 fixtures/threads-run.txt
# A run with every kind of section, its vector sections among them.
render vector 1400 2000 fixtures/vector-run.txt
render vector 400 2600 fixtures/vector-run.txt
# The picture the README shows: the three runs of this machine down to the end of the latency
# chart and its legend.
timeout 120 "$browser" "${flags[@]}" --window-size=1000,2300 \
  --screenshot="$screens/quorvreport.png" "file://$out/three.html" >>"$out/chromium.log" 2>&1

python3 - "$out" "$screens" <<'PY' || fail "pages of 1, 3 and 12 runs"
import json, os, struct, sys
from html.parser import HTMLParser

out, screens = sys.argv[1:3]

class Page(HTMLParser):
    def __init__(self):
        super().__init__()
        self.body, self.charts, self.text_of, self.texts = {}, [], None, {}
        self.in_series = False
        # Tooltips after a chart's end (the thread charts') are none of its own.
        self.in_chart = False
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        classes = (a.get("class") or "").split()
        if tag == "body":
            self.body = a
        elif tag == "svg" and "chart" in classes:
            self.in_chart = True
            self.charts.append({"operation": a.get("data-operation"), "latency": "latency-chart" in classes,
                                "narrow": "narrow" in classes,
                                "series": [], "cache": [], "strips": [], "titles": 0, "points": 0})
        if tag == "g":
            self.in_series = "series" in classes
        if self.charts and tag == "g" and "series" in classes:
            self.charts[-1]["series"].append((a.get("data-run"), a.get("data-type") or a.get("data-chain"),
                                              a.get("stroke"), a.get("data-marker")))
        elif self.charts and self.in_series and (tag == "path" or (tag == "circle" and self.charts[-1]["latency"])):
            self.charts[-1]["points"] += 1
        elif self.charts and tag == "title" and self.in_chart:
            self.charts[-1]["titles"] += 1
        for c in ("cache-label", "strip-run", "level-source", "machine-caches"):
            if c in classes:
                self.text_of = c
                self.texts.setdefault(c, []).append("")
    def handle_endtag(self, tag):
        if tag == "svg":
            self.in_chart = False
        if tag == "g":
            self.in_series = False
        if tag in ("text", "p"):
            self.text_of = None
    def handle_data(self, data):
        if self.text_of:
            self.texts[self.text_of][-1] += data
            if self.text_of == "cache-label" and self.charts:
                self.charts[-1]["cache"].append(data)
            if self.text_of == "strip-run" and self.charts:
                self.charts[-1]["strips"].append(data)

errors = []
for name, runs_expected in (("one", 1), ("three", 3), ("twelve", 12)):
    sections = json.load(open(os.path.join(out, name + ".json")))["sections"]
    if len(sections) != runs_expected:
        errors.append("%s: %d runs in the JSON" % (name, len(sections)))
    level_sets = {tuple(l["level"] for l in s["cacheLevels"]) for s in sections}
    # Runs with their latency sections take their levels from the latency steps and get a
    # fourth chart, ns per load, a line per chain and run.
    with_latency = all("latency" in s for s in sections)
    if any("latency" in s for s in sections) and not with_latency:
        errors.append("%s: some runs with a latency section, some without" % name)
    for width in (1400, 400):
        where = "%s runs at %d px" % (name, width)
        wrapper = Page()
        wrapper.feed(open(os.path.join(out, "%s-%d.dom" % (name, width)), encoding="utf-8").read())
        b = wrapper.body
        page = Page()
        page.feed(b.get("data-dom") or "")
        if b.get("data-width") != str(width):
            errors.append("%s: the window is %s px wide" % (where, b.get("data-width")))
        if b.get("data-scroll-width") != b.get("data-width") or b.get("data-overflow"):
            errors.append("%s: page %s px wide; %s" % (where, b.get("data-scroll-width"), b.get("data-overflow")))
        # Each chart twice, in the narrow layout and the wide one, each with all its series.
        for layout in ("wide", "narrow"):
            shown_at = "%s, %s layout" % (where, layout)
            charts = [c for c in page.charts if c["narrow"] == (layout == "narrow")]
            latency_charts = [c for c in charts if c["latency"]]
            bandwidth_charts = [c for c in charts if not c["latency"]]
            if [c["operation"] for c in bandwidth_charts] != ["dot", "add", "copy"]:
                errors.append("%s: charts %r" % (shown_at, [c["operation"] for c in charts]))
            if len(latency_charts) != with_latency:
                errors.append("%s: %d latency charts" % (shown_at, len(latency_charts)))
            for chart in latency_charts:
                chains = [(r, t) for r, t, _, _ in chart["series"]]
                if len(chains) != 2 * len(sections) or len(set(chains)) != len(chains):
                    errors.append("%s, latency: %d series" % (shown_at, len(chains)))
                if chart["cache"] and (len(level_sets) != 1 or tuple(chart["cache"]) not in level_sets):
                    errors.append("%s, latency: shaded %r, the runs found %r" % (shown_at, chart["cache"], level_sets))
                rows = sum(len(s["latency"]["rows"]) for s in sections)
                if chart["points"] != 2 * rows:
                    errors.append("%s, latency: %d points for %d rows of two chains" % (shown_at, chart["points"], rows))
                if chart["titles"] != chart["points"]:
                    errors.append("%s, latency: %d points, %d tooltips" % (shown_at, chart["points"], chart["titles"]))
                if len(sections) > 1 and chart["strips"] != ["run %d" % (i + 1) for i in range(len(sections))]:
                    errors.append("%s, latency: strips %r" % (shown_at, chart["strips"][:4]))
            for chart in bandwidth_charts:
                series = chart["series"]
                if len(series) != 3 * len(sections) or len({(r, t) for r, t, _, _ in series}) != len(series):
                    errors.append("%s, %s: %d series" % (shown_at, chart["operation"], len(series)))
                style = {}
                for run, _, stroke, marker in series:
                    if style.setdefault(run, (stroke, marker)) != (stroke, marker):
                        errors.append("%s, %s: run %s drawn in two styles" % (shown_at, chart["operation"], run))
                if len(set(style.values())) != len(style):
                    errors.append("%s, %s: runs share a style: %r" % (shown_at, chart["operation"], sorted(style.values())))
                if chart["titles"] != chart["points"] or chart["points"] == 0:
                    errors.append("%s, %s: %d points, %d tooltips" % (shown_at, chart["operation"], chart["points"], chart["titles"]))
                # Levels: shaded with the runs' own labels, and with several runs a strip each.
                if chart["cache"] and (len(level_sets) != 1 or tuple(chart["cache"]) not in level_sets):
                    errors.append("%s, %s: shaded %r, the runs found %r" % (shown_at, chart["operation"], chart["cache"], level_sets))
                if not chart["cache"] and level_sets == {()}:
                    pass
                if len(sections) > 1 and chart["strips"] != ["run %d" % (i + 1) for i in range(len(sections))]:
                    errors.append("%s, %s: strips %r" % (shown_at, chart["operation"], chart["strips"][:4]))
        source = " ".join(page.texts.get("level-source", []))
        wanted = "from the latency steps" if with_latency else "from the steps of the bandwidth curves"
        if "Cache levels: " + wanted not in source:
            errors.append("%s: no source of the levels: %r" % (where, source[:120]))
        if not any("What the machine reports" in t for t in page.texts.get("machine-caches", [])):
            errors.append("%s: nothing on what the machine reports" % where)
        png = os.path.join(screens, "quorvreport-%s-%d.png" % (name, width))
        head = open(png, "rb").read(24)
        if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">I", head[16:20])[0] != width:
            errors.append("%s: screenshot is no PNG %d px wide" % (where, width))
    # Shaded behind all runs when they agree (the same levels, each step within one size of
    # the same step of every other run), else nothing is shaded and each run has its strip.
    ends = [[l["toKB1000"] for l in s["cacheLevels"]][:-1] for s in sections]
    agree = len(level_sets) == 1 and () not in level_sets and all(
        max(e) <= 2 * min(e) for e in zip(*ends))
    if agree and not all(c["cache"] for c in page.charts):
        errors.append("%s: the runs' levels agree but nothing is shaded" % name)
    if not agree and any(c["cache"] for c in page.charts):
        errors.append("%s: the runs' levels differ but a chart is shaded: %r" %
                      (name, [c["cache"] for c in page.charts]))
head = open(os.path.join(screens, "quorvreport.png"), "rb").read(24)
if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (1000, 2300):
    errors.append("screenshot quorvreport.png is no 1000 x 2300 PNG")
for e in errors:
    print("FAIL:", e)
if errors:
    sys.exit(1)
print("1, 3 and 12 runs at 1400 and 400 px: nothing past the edge, a style per run, levels and their source labelled; screenshots in " + screens)
PY

# The comparison: at both widths nothing past the edge; a chart per operation, shaded with the
# base's levels, a line per data type of the second run, a point with its tooltip at each size
# both runs have; and the table of each of the base's levels, whose figures are the JSON's.
python3 - "$out" <<'PY' || fail "compare page"
import html, json, os, re, sys
out = sys.argv[1]
sections = json.load(open(os.path.join(out, "compare.json")))["sections"]
base_levels = [l["level"] for l in sections[0]["cacheLevels"]]
comparison = sections[1]["comparison"]
shared = len(comparison["sizes"])
errors = []
for width in (1400, 400):
    body = open(os.path.join(out, "compare-%d.dom" % width), encoding="utf-8").read()
    attrs = {k: (re.search(r'%s="([^"]*)"' % k, body) or re.search("()", "")).group(1)
             for k in ("data-width", "data-scroll-width", "data-overflow", "data-dom")}
    if attrs.get("data-width") != str(width) or attrs.get("data-scroll-width") != str(width) or attrs.get("data-overflow"):
        errors.append("%d px: %r" % (width, {k: v[:200] for k, v in attrs.items() if k != "data-dom"}))
    dom = html.unescape(attrs.get("data-dom", ""))
    charts = re.findall(r'<svg [^>]*class="chart compare-chart"[^>]*data-operation="([a-z]+)".*?</svg>', dom, re.S)
    if charts != ["dot", "add", "copy"]:
        errors.append("%d px: compare charts %r" % (width, charts))
    for chart in re.findall(r'<svg [^>]*class="chart compare-chart".*?</svg>', dom, re.S):
        labels = re.findall(r'<text[^>]*class="cache-label"[^>]*>([^<]*)</text>', chart)
        if labels != base_levels:
            errors.append("%d px: shaded %r, the base's levels %r" % (width, labels, base_levels))
        series = re.findall(r'<g class="series ratio" data-run="(\d+)" data-type="([a-z]+)"', chart)
        if series != [("2", t) for t in ("double", "single", "integer")]:
            errors.append("%d px: series %r" % (width, series))
        titles = re.findall(r"<title>([^<]*)</title>", chart)
        if len(titles) != 3 * shared or not all("\u00d7 run 1's" in t for t in titles):
            errors.append("%d px: %d tooltips for %d sizes of 3 types" % (width, len(titles), shared))
        if 'class="base-line"' not in chart:
            errors.append("%d px: no line at 1" % width)
    table = re.search(r'<table class="compare" data-run="2">.*?</table>', dom, re.S)
    if not table:
        errors.append("%d px: no table" % width)
        continue
    heading = "in %s: run \u00f7 base" % " / ".join(base_levels)
    if heading not in table.group(0):
        errors.append("%d px: no heading %r" % (width, heading))
    cells = [re.findall(r"<td[^>]*>([^<]*)</td>", row)
             for row in re.findall(r'<tr[^>]*><td class="text">.*?</tr>', table.group(0))]
    expected = []
    for op in ("dot", "add", "copy"):
        for t in ("double", "single", "integer"):
            expected.append([l["baseLevelRatio"][op][t] for l in comparison["levels"]])
    for chain in ("random", "page"):
        expected.append([l["baseLevelRatio"]["latency"][chain] for l in comparison["levels"]])
    # Two decimals on the page, four in the JSON.
    if len(cells) != len(expected) or any(
            len(c) != len(e) + 1 or any(abs(float(p) - j) > 0.0051 for p, j in zip(c[1:], e))
            for c, e in zip(cells, expected)):
        errors.append("%d px: table %r, JSON %r" % (width, cells, expected))
for e in errors:
    print("FAIL: compare page:", e)
if errors:
    sys.exit(1)
print("compare page at 1400 and 400 px: 3 charts shaded with the base's %s, %d shared sizes each, the table of the JSON's ratios" % ("/".join(base_levels), shared))
PY

# The type of every chart as the screen shows it: at 320 and 400 px the narrow drawings alone,
# at 1400 px the wide ones, no text smaller than 10 CSS pixels, none outside its chart, none over
# another of its legend, axes, strips or panel, no entry of the page's legend over another.
python3 - "$out" <<'PY' || fail "type sizes"
import glob, html, json, os, re, sys
errors, lines = [], []
for dom in sorted(glob.glob(os.path.join(sys.argv[1], "*-[0-9]*.dom"))):
    name, width = re.match(r"(.*)-(\d+)\.dom$", os.path.basename(dom)).groups()
    body = dict(re.findall(r'(data-[a-z-]+)="([^"]*)"', re.search(r"<body([^>]*)>", open(dom, encoding="utf-8").read()).group(1)))
    sizes = json.loads(html.unescape(body.get("data-text-sizes", "[]")))
    page = open(os.path.join(sys.argv[1], name + ".html"), encoding="utf-8").read()
    drawn = len(re.findall(r'<svg xmlns="http://www.w3.org/2000/svg" class="[^"]* narrow"', page))
    where = "%s at %s px" % (name, width)
    if not sizes or len(sizes) != drawn:
        errors.append("%s: %d charts shown, %d drawn in each layout" % (where, len(sizes), drawn))
    if any(("narrow" in s["kind"].split()) != (int(width) <= 600) for s in sizes):
        errors.append("%s: charts of the other layout shown: %r" % (where, [s["kind"] for s in sizes]))
    least = min([s["least"] for s in sizes] or [0])
    if least < 10:
        errors.append("%s: text %.1f px high in %r" % (where, least, [s["kind"] for s in sizes if s["least"] < 10]))
    if body.get("data-scroll-width") != body.get("data-width") or body.get("data-overflow"):
        errors.append("%s: page %s px wide; %s" % (where, body.get("data-scroll-width"), html.unescape(body.get("data-overflow", ""))))
    if body.get("data-text-faults"):
        errors.append("%s: %s" % (where, html.unescape(body["data-text-faults"])))
    lines.append("%s: %d texts in %d charts, %.1f to %.1f px" % (
        where, sum(s["texts"] for s in sizes), len(sizes), least, max([s["most"] for s in sizes] or [0])))
for e in errors:
    print("FAIL:", e)
print("\n".join(lines))
if errors:
    sys.exit(1)
print("type: every chart's text 10 CSS px or more at 320, 400 and 1400 px, inside its chart, none over another")
PY

# A band from the lowest to the highest repeat lies over shading of the run's own hue: it must
# have an outline of its own (a line of the run's colour, mostly opaque) to be seen there.
python3 - "$out/median-1400.dom" <<'PY' || exit 1
import html, re, sys
dom = html.unescape(re.search(r'data-dom="([^"]*)"', open(sys.argv[1], encoding="utf-8").read()).group(1))
bands = re.findall(r'<polygon class="band"[^>]*>', dom)
errors = []
# Three charts of three types, in each of the two layouts.
if len(bands) != 18 or dom.count('class="cache-levels"') < 6:
    errors.append("%d bands, %d shaded charts" % (len(bands), dom.count('class="cache-levels"')))
for band in bands:
    a = dict(re.findall(r'([a-z-]+)="([^"]*)"', band))
    if a.get("stroke") in (None, "none") or float(a.get("stroke-opacity", "1")) < 0.5 or a.get("stroke") != a.get("fill"):
        errors.append("a band without an outline in its run's colour: %s" % band[:160])
for e in errors:
    print("FAIL: median page:", e)
if errors:
    sys.exit(1)
print("median page: 9 bands in each layout over shaded charts, each outlined in its run's colour")
PY

# A run with its latency section: a fourth chart, ns per load, both chains; L1, L2, L3 and RAM
# each on its own, from the latency steps, shading all four charts; the caches it reports.
python3 - "$out" <<'PY' || fail "latency page"
import os, re, sys
out = sys.argv[1]
errors = []
for width in (1400, 400):
    dom = open(os.path.join(out, "latency-%d.dom" % width), encoding="utf-8").read()
    body = re.search(r'<body([^>]*)>', dom).group(1)
    attrs = dict(re.findall(r'(data-[a-z-]+)="([^"]*)"', body))
    if attrs.get("data-scroll-width") != attrs.get("data-width") or attrs.get("data-overflow"):
        errors.append("%d px: page %s px wide; %s" % (width, attrs.get("data-scroll-width"), attrs.get("data-overflow")))
page = open(os.path.join(out, "latency.html"), encoding="utf-8").read()
every = re.findall(r'<svg[^>]*class="chart[^"]*"[^>]*>.*?</svg>', page, re.S)
for layout in ("wide", "narrow"):
    charts = [c for c in every if (' narrow"' in c.split(">", 1)[0]) == (layout == "narrow")]
    if len(charts) != 4 or 'latency-chart' not in charts[3]:
        errors.append("%s layout: %d charts, the last no latency chart" % (layout, len(charts)))
    for chart in charts:
        labels = re.findall(r'class="cache-label"[^>]*>([^<]*)<', chart)
        if labels != ["L1", "L2", "L3", "RAM"]:
            errors.append("%s layout: a chart shaded %r" % (layout, labels))
    if charts and sorted(re.findall(r'data-chain="([a-z]+)"', charts[-1])) != ["page", "random"]:
        errors.append("%s layout: the latency chart does not draw both chains" % layout)
if "Cache levels: from the latency steps of the run" not in page:
    errors.append("the page does not say the levels come from the latency steps")
if "caches: L1d " not in page:
    errors.append("the page does not show the caches the machine reports")
for e in errors:
    print("FAIL: latency page:", e)
if errors:
    sys.exit(1)
print("latency page: four charts shaded L1 L2 L3 RAM from the latency steps, both chains, nothing past the edge")
PY

# The page of a run with thread sections: the scaling chart with its two sizes, each with
# the measured and the ideal line of every operation, and per operation the aggregate curves,
# one per thread count and one for the run's own section; a thread table per section.
"$program" --html -o "$out/threads.html" fixtures/threads-run.txt
"$program" --json -o "$out/threads.json" fixtures/threads-run.txt
page="file://$out/threads.html"
timeout 120 "$browser" "${flags[@]}" --dump-dom "$page" >"$out/threads-dom.html" 2>>"$out/chromium.log"
# The screenshot shows the thread part alone: the page from its heading on.
sed -n '1,/<body>/p' "$out/threads.html" >"$out/threads-charts.html"
sed -n '/<h1>All cores at once/,$p' "$out/threads.html" >>"$out/threads-charts.html"
timeout 120 "$browser" "${flags[@]}" --hide-scrollbars --window-size=1000,1500 \
  --screenshot="$screens/quorvreport-threads.png" "file://$out/threads-charts.html" \
  >>"$out/chromium.log" 2>&1

python3 - "$out/threads-dom.html" "$out/threads.json" "$screens/quorvreport-threads.png" <<'PY' || fail "thread page"
import json, struct, sys
from html.parser import HTMLParser

import math
dom, runs_json, png = sys.argv[1:4]
sections = json.load(open(runs_json))["sections"]
threads = [t for s in sections for t in s.get("threadSections", [])]

class Page(HTMLParser):
    def __init__(self):
        super().__init__()
        self.scaling, self.curves, self.tables = [], [], []
        self.operation_colours, self.series_colours = set(), set()
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        classes = (a.get("class") or "").split()
        if tag == "svg" and "scaling-chart" in classes:
            self.scaling.append([])
        elif tag == "g" and "scaling-panel" in classes:
            self.scaling[-1].append({"kb": a.get("data-kb"), "measured": [], "ideal": []})
        elif tag == "g" and ("measured" in classes or "ideal" in classes):
            kind = "measured" if "measured" in classes else "ideal"
            self.scaling[-1][-1][kind].append(a.get("data-operation"))
            if kind == "measured":
                self.operation_colours.add(a.get("stroke"))
        elif tag == "svg" and "thread-chart" in classes:
            self.curves.append({"operation": a.get("data-operation"), "series": 0})
        elif tag == "g" and "thread-series" in classes:
            self.curves[-1]["series"] += 1
            self.series_colours.add(a.get("stroke"))
        elif tag == "table" and "thread-rows" in classes:
            self.tables.append(a.get("data-threads"))

page = Page()
page.feed(open(dom, encoding="utf-8").read())
errors = []
operations = ["dot", "add", "copy"]
counts = [t["threads"] for t in threads]
# Each chart in the narrow layout and the wide one.
if len(page.scaling) != 2 or any(len(panels) != 2 for panels in page.scaling):
    errors.append("scaling chart: %r" % page.scaling)
else:
    common = [max(t["rows"][0]["sizeKB1000"] for t in threads), min(t["rows"][-1]["sizeKB1000"] for t in threads)]
    for panels in page.scaling:
        if [p["kb"] for p in panels] != [str(kb) for kb in common]:
            errors.append("scaling sizes %r, not %r" % ([p["kb"] for p in panels], common))
        for panel in panels:
            if panel["measured"] != operations or panel["ideal"] != operations:
                errors.append("scaling panel %s: %r" % (panel["kb"], panel))
if [c["operation"] for c in page.curves] != [op for op in operations for layout in (0, 1)]:
    errors.append("curve charts: %r" % page.curves)
for chart in page.curves:
    if chart["series"] != 1 + len(threads):
        errors.append("%s: %d curves, not %d" % (chart["operation"], chart["series"], 1 + len(threads)))
# A colour means one thing on this part: an operation in the scaling chart, a thread section
# in the curves, never both.
if not page.operation_colours or page.operation_colours & page.series_colours:
    errors.append("colours of operations %r and of thread sections %r" %
                  (sorted(page.operation_colours), sorted(page.series_colours)))
# The scaling chart's threads from 1 on a log 2 scale: the first tick is 1, and each doubling
# takes the same width.
import re
for panel in re.findall(r'<g class="scaling-panel".*?</g>\n(?=<g class="scaling-panel"|<g class="legend")',
                        open(dom, encoding="utf-8").read(), re.S):
    ticks = [(float(x), int(n)) for x, n in re.findall(r'<text x="([0-9.]+)" y="[0-9.]+" text-anchor="middle">([0-9]+)</text>', panel)]
    widths = [(b[0] - a[0]) / math.log2(b[1] / a[1]) for a, b in zip(ticks, ticks[1:])]
    if not ticks or ticks[0][1] != 1 or max(widths) - min(widths) > 0.3:
        errors.append("scaling ticks %r" % ticks)
    if "MB/s of all threads" not in panel:
        errors.append("a scaling panel without the caption of its value axis")
if page.tables != [str(c) for c in counts]:
    errors.append("thread tables %r, not %r" % (page.tables, counts))
head = open(png, "rb").read(24)
if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (1000, 1500):
    errors.append("thread screenshot is no 1000 x 1500 PNG")
for e in errors:
    print("FAIL:", e)
if errors:
    sys.exit(1)
print("threads %s: scaling at %s KB, %d curves per operation, in both layouts; screenshot %s" %
      (",".join(map(str, counts)), " and ".join(p["kb"] for p in page.scaling[0]), 1 + len(threads), png))
PY

# A run with its vector sections: in each bandwidth chart the three vector lines beside the
# three scalar ones, in the run's colour, wide and pale with hollow marks and inside the plot
# as drawn; the legend names the set; the run's line gives vector ÷ scalar; the vector tables.
python3 - "$out" "$screens" <<'PY' || fail "vector page"
import html, os, re, sys
out, screens = sys.argv[1:3]
errors = []
for width in (1400, 400):
    dom = open(os.path.join(out, "vector-%d.dom" % width), encoding="utf-8").read()
    attrs = dict(re.findall(r'(data-[a-z-]+)="([^"]*)"', re.search(r'<body([^>]*)>', dom).group(1)))
    if attrs.get("data-scroll-width") != attrs.get("data-width") or attrs.get("data-overflow"):
        errors.append("%d px: page %s px wide; %s" % (width, attrs.get("data-scroll-width"), attrs.get("data-overflow")))
    page = html.unescape(attrs.get("data-dom", ""))
    charts = re.findall(r'<svg[^>]*class="chart"[^>]*data-operation="([a-z]+)"[^>]*>(.*?)</svg>', page, re.S)
    if [op for op, _ in charts] != ["dot", "add", "copy"]:
        errors.append("%d px: charts %r" % (width, [op for op, _ in charts]))
    for op, chart in charts:
        scalar = re.findall(r'<g class="series" [^>]*stroke="([^"]*)"', chart)
        vector = re.findall(r'<g class="series vector" [^>]*data-kernel-set="AVX2" stroke="([^"]*)" fill="#fff"', chart)
        if len(scalar) != 3 or len(vector) != 3 or set(vector) != set(scalar):
            errors.append("%d px, %s: %d scalar and %d vector lines, colours %r %r" % (width, op, len(scalar), len(vector), scalar, vector))
        for line in re.findall(r'<g class="series vector".*?<polyline points="([^"]*)"[^>]*stroke-width="5" stroke-opacity="0.4"', chart, re.S):
            for x, y in (map(float, p.split(",")) for p in line.split()):
                if not (78 <= x <= 940 and 44 <= y <= 344):
                    errors.append("%d px, %s: a vector point outside the plot at %g,%g" % (width, op, x, y))
    if "AVX2 vector kernels" not in page:
        errors.append("%d px: the legend does not name the set" % width)
    if not re.search(r"vector \u00f7 scalar \(AVX2, Dble\): dot [0-9.]+, add [0-9.]+, copy [0-9.]+ at 4 KB", page):
        errors.append("%d px: no vector \u00f7 scalar line in the run's summary" % width)
    if len(re.findall(r'<table class="vector-rows"', page)) != 3:
        errors.append("%d px: not three vector tables (the run's and two thread counts)" % width)
for e in errors:
    print("FAIL: vector page:", e)
if errors:
    sys.exit(1)
print("vector page: three vector lines beside the three scalar ones in each chart, the set in the legend, vector \u00f7 scalar, three tables; screenshots " + os.path.join(screens, "quorvreport-vector-1400.png"))
PY

finish "browser: all checks passed"
