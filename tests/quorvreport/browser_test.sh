#!/usr/bin/env bash
# The HTML page of three runs of this machine, rendered by headless Chromium: from the DOM
# the browser built, each chart must have one series per run and data type and the cache
# labels of the runs' JSON; a screenshot is saved for people to look at.
# Usage: browser_test.sh PROGRAM BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
out=$2/quorvreport-browser
screens=$2/screens
mkdir -p "$out" "$screens"
cd "$here"
inputs=(fixtures/machine-run-1.txt fixtures/machine-run-2.txt fixtures/machine-run-3.txt)
"$program" --html -o "$out/report.html" "${inputs[@]}"
"$program" --json -o "$out/report.json" "${inputs[@]}"

browser=$(command -v chromium || command -v chromium-headless-shell || true)
[ -n "$browser" ] || { echo "no chromium: run scripts/install-deps.sh"; exit 1; }
# A fresh profile each time, nothing fetched or updated; no sandbox only where it cannot
# work, as root.
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
flags=(--headless --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$profile")
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
page="file://$out/report.html"
timeout 120 "$browser" "${flags[@]}" --dump-dom "$page" >"$out/dom.html" 2>"$out/chromium.log"
timeout 120 "$browser" "${flags[@]}" --hide-scrollbars --window-size=1000,1250 \
  --screenshot="$screens/quorvreport.png" "$page" >>"$out/chromium.log" 2>&1

python3 - "$out/dom.html" "$out/report.json" "$screens/quorvreport.png" <<'PY'
import json, struct, sys
from html.parser import HTMLParser

dom, runs_json, png = sys.argv[1:4]
sections = json.load(open(runs_json))["sections"]
runs_with_rows = [s for s in sections if s["rows"]]
shading = next((s for s in sections if s["cacheLevels"]), None)
want_labels = [level["level"] for level in shading["cacheLevels"]] if shading else []

class Charts(HTMLParser):
    def __init__(self):
        super().__init__()
        self.charts, self.in_label = [], False
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        classes = (a.get("class") or "").split()
        if tag == "svg" and "chart" in classes:
            self.charts.append({"operation": a.get("data-operation"), "series": [], "labels": []})
        elif tag == "g" and "series" in classes:
            self.charts[-1]["series"].append((a.get("data-run"), a.get("data-type")))
        elif tag == "text" and "cache-label" in classes:
            self.in_label = True
            self.charts[-1]["labels"].append("")
    def handle_endtag(self, tag):
        if tag == "text":
            self.in_label = False
    def handle_data(self, data):
        if self.in_label:
            self.charts[-1]["labels"][-1] += data

parser = Charts()
parser.feed(open(dom, encoding="utf-8").read())
errors = []
if [c["operation"] for c in parser.charts] != ["dot", "add", "copy"]:
    errors.append("charts: %r" % [c["operation"] for c in parser.charts])
for chart in parser.charts:
    want = 3 * len(runs_with_rows)
    if len(chart["series"]) != want or len(set(chart["series"])) != want:
        errors.append("%s: %d series, not %d" % (chart["operation"], len(chart["series"]), want))
    if chart["labels"] != want_labels:
        errors.append("%s: cache labels %r, not %r" % (chart["operation"], chart["labels"], want_labels))
if not want_labels:
    errors.append("the fixtures' JSON names no cache level")
head = open(png, "rb").read(24)
if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (1000, 1250):
    errors.append("screenshot is no 1000 x 1250 PNG")
for e in errors:
    print("FAIL:", e)
if errors:
    sys.exit(1)
print("3 charts, %d series each, cache labels %s; screenshot %s" % (3 * len(runs_with_rows), " ".join(want_labels), png))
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

python3 - "$out/threads-dom.html" "$out/threads.json" "$screens/quorvreport-threads.png" <<'PY'
import json, struct, sys
from html.parser import HTMLParser

dom, runs_json, png = sys.argv[1:4]
sections = json.load(open(runs_json))["sections"]
threads = [t for s in sections for t in s.get("threadSections", [])]

class Page(HTMLParser):
    def __init__(self):
        super().__init__()
        self.scaling, self.curves, self.tables = [], [], []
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
        elif tag == "svg" and "thread-chart" in classes:
            self.curves.append({"operation": a.get("data-operation"), "series": 0})
        elif tag == "g" and "thread-series" in classes:
            self.curves[-1]["series"] += 1
        elif tag == "table" and "thread-rows" in classes:
            self.tables.append(a.get("data-threads"))

page = Page()
page.feed(open(dom, encoding="utf-8").read())
errors = []
operations = ["dot", "add", "copy"]
counts = [t["threads"] for t in threads]
if len(page.scaling) != 1 or len(page.scaling[0]) != 2:
    errors.append("scaling chart: %r" % page.scaling)
else:
    common = [max(t["rows"][0]["kb"] for t in threads), min(t["rows"][-1]["kb"] for t in threads)]
    if [p["kb"] for p in page.scaling[0]] != [str(kb) for kb in common]:
        errors.append("scaling sizes %r, not %r" % ([p["kb"] for p in page.scaling[0]], common))
    for panel in page.scaling[0]:
        if panel["measured"] != operations or panel["ideal"] != operations:
            errors.append("scaling panel %s: %r" % (panel["kb"], panel))
if [c["operation"] for c in page.curves] != operations:
    errors.append("curve charts: %r" % page.curves)
for chart in page.curves:
    if chart["series"] != 1 + len(threads):
        errors.append("%s: %d curves, not %d" % (chart["operation"], chart["series"], 1 + len(threads)))
if page.tables != [str(c) for c in counts]:
    errors.append("thread tables %r, not %r" % (page.tables, counts))
head = open(png, "rb").read(24)
if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (1000, 1500):
    errors.append("thread screenshot is no 1000 x 1500 PNG")
for e in errors:
    print("FAIL:", e)
if errors:
    sys.exit(1)
print("threads %s: scaling at %s KB, %d curves per operation; screenshot %s" %
      (",".join(map(str, counts)), " and ".join(p["kb"] for p in page.scaling[0]), 1 + len(threads), png))
PY
