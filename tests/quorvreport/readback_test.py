#!/usr/bin/env python3
"""QuorvReport's --csv and --json read back as a data person reads them (the csv and json
modules): the columns and fields by name, the rate of bytes moved from the program's figure,
CSV and JSON telling the same figures, and two machines compared at the sizes they share.
Usage: readback_test.py PROGRAM"""
import csv
import io
import json
import os
import subprocess
import sys

program = os.path.abspath(sys.argv[1])
os.chdir(os.path.dirname(os.path.abspath(__file__)))
files = ["fixtures/machine-run-1.txt", "fixtures/mixed-lf.txt", "fixtures/repeats.txt"]
errors = []


def output(*args):
    return subprocess.run([program, *args], check=True, capture_output=True, text=True).stdout


columns = ("file,section,start,status,seconds_per_test,threads,cpu_vendor,model_code,cpu_mhz,"
           "ram_kb_1024,size_kb_1000,level,operation,type,mb_per_s,moved_mb_per_s").split(",")
rows = list(csv.DictReader(io.StringIO(output("--csv", *files))))
sections = json.loads(output("--json", *files))["sections"]
if not rows or list(rows[0].keys()) != columns:
    errors.append("CSV columns: %r" % (list(rows[0].keys()) if rows else None))

# Bytes moved per byte credited: dot reads both arrays; add reads both and writes one; copy
# reads one and writes one, and is credited one.
moved_per_credited = {"dot": 1.0, "add": 1.5, "copy": 2.0}
for row in rows:
    if row["threads"] != "1":
        errors.append("threads %r" % row["threads"])
    if float(row["moved_mb_per_s"]) != float(row["mb_per_s"]) * moved_per_credited[row["operation"]]:
        errors.append("moved rate of %r" % row)

# The same figures, sizes, levels and machine in both outputs.
by_key = {(r["file"], int(r["section"]), int(r["size_kb_1000"]), r["operation"], r["type"]): r
          for r in rows}
cells = 0
for s in sections:
    machine = s["machine"] or {}
    for jrow in s["rows"]:
        for op in ("dot", "add", "copy"):
            for dtype in ("double", "single", "integer"):
                r = by_key.get((s["file"], s["section"], jrow["sizeKB1000"], op, dtype))
                cells += 1
                if r is None:
                    errors.append("no CSV row for %s #%d %d KB" % (s["file"], s["section"], jrow["sizeKB1000"]))
                    continue
                if (float(r["mb_per_s"]) != jrow[op][dtype] or r["level"] != jrow["level"]
                        or float(r["moved_mb_per_s"]) != jrow["movedMBPerS"][op][dtype]
                        or r["cpu_mhz"] != str(machine.get("cpuMHz") or "")
                        or r["ram_kb_1024"] != str(machine.get("ramKB1024") or "")
                        or r["status"] != s["status"] or float(r["seconds_per_test"]) != s["secondsPerTest"]):
                    errors.append("CSV and JSON differ: %r" % r)
if cells != len(rows):
    errors.append("%d CSV rows, %d JSON cells" % (len(rows), cells))
m = sections[0]["machine"]
if (m["cpuVendor"], m["featuresCode"], m["modelCode"], m["cpuMHz"], m["ramKB1024"]) != (
        "AuthenticAMD", "178BFBFD", "00A00F11", 2445, 24680644):
    errors.append("machine fields: %r" % m)

# Two machines (two files), completed runs only, at the largest size both have: the lines a
# note shows for comparing machines.
done = [r for r in rows if r["status"] == "completed"]
a, b = "fixtures/machine-run-1.txt", "fixtures/mixed-lf.txt"
shared = min(max(int(r["size_kb_1000"]) for r in done if r["file"] == f) for f in (a, b))
pick = {(r["file"], r["operation"], r["type"]): float(r["moved_mb_per_s"])
        for r in done if int(r["size_kb_1000"]) == shared and r["section"] == "1"}
ratio = pick[(b, "copy", "double")] / pick[(a, "copy", "double")]
if shared != 2048 or abs(ratio - 25053 / 18066) > 1e-12:
    errors.append("comparison at %d KB: ratio %r" % (shared, ratio))

# The median view: one JSON section per group, each cell with its spread.
median = json.loads(output("--json", "--median", "fixtures/repeats.txt"))["sections"]
# A section that did not complete is shown as it comes; the groups once the file has ended.
group = next((s for s in median if s["sections"] == [1, 2, 3, 7]), median[0])
cell = group["rows"][2]["dot"]["double"]
if group["sections"] != [1, 2, 3, 7] or cell != {"median": 8020, "min": 0, "max": 8300, "count": 4}:
    errors.append("median JSON: %r %r" % (group.get("sections"), cell))
if len(median) != 4 or any("sections" not in s for s in median):
    errors.append("median JSON: %d sections" % len(median))

# Every kind of row under one set of names: a run with latency and thread sections, and its
# median of three repeats. Each JSON row (a run's, a latency part's, a thread section's) has
# sizeKB1000; run and latency rows a level; run and thread rows movedMBPerS; and each is the
# CSV line of that section, thread count, size, operation and type.
whole = "fixtures/default-run.txt"
with open(whole) as f:
    text = f.read()
repeated = os.path.join(os.environ.get("TMPDIR", "/tmp"), "readback-repeats-%d.txt" % os.getpid())
with open(repeated, "w") as f:
    f.write(text * 3)
try:
    for args, source in ((["--csv"], whole), (["--csv", "--median"], repeated)):
        lines = list(csv.DictReader(io.StringIO(output(*args, source))))
        items = json.loads(output("--json", *args[1:], source))["sections"]
        # A 1-thread section's lines differ from the run's by their start alone.
        csv_by_key = {(r["section"], r["threads"], r["start"], r["size_kb_1000"], r["operation"], r["type"]): r
                      for r in lines}
        median = "--median" in args
        checked = {"run": 0, "latency": 0, "thread": 0}
        def line(item, threads, jrow, op, dtype, kind, start=None):
            checked[kind] += 1
            key = (item["section"], str(threads), start or item["start"], str(jrow["sizeKB1000"]), op, dtype)
            r = csv_by_key.get(key)
            if r is None:
                errors.append("%s: no CSV line %r" % (" ".join(args), key))
            elif median and (r["repeats"] != str(item.get("repeats", 1)) or item["sections"] != [1, 2, 3]):
                errors.append("%s: repeats %r and %r" % (" ".join(args), r["repeats"], item.get("repeats")))
            return r
        for item in items:
            if median:
                item = dict(item, section="1-3")
            else:
                item = dict(item, section=str(item["section"]))
            for jrow in item["rows"]:
                for op in ("dot", "add", "copy"):
                    for dtype in ("double", "single", "integer"):
                        r = line(item, 1, jrow, op, dtype, "run")
                        if r and (r["level"] != jrow["level"]
                                  or float(r["moved_mb_per_s"]) != jrow["movedMBPerS"][op][dtype]):
                            errors.append("run row: %r and %r" % (r, jrow["sizeKB1000"]))
            for jrow in (item.get("latency") or {}).get("rows", []) if not median else []:
                for chain in ("random", "page"):
                    r = line(item, 1, jrow, "latency", chain, "latency", item["latency"]["start"])
                    if r and (r["level"] != jrow["level"] or float(r["ns_per_load"]) != jrow[chain]):
                        errors.append("latency row: %r and %r" % (r, jrow))
            for part in item.get("threadSections", []):
                part = dict(part, section=item["section"], sections=item.get("sections"),
                            repeats=part.get("repeats", 1))
                for jrow in part["rows"]:
                    for op in ("dot", "add", "copy"):
                        for dtype in ("double", "single", "integer"):
                            r = line(part, part["threads"], jrow, op, dtype, "thread")
                            if r and float(r["moved_mb_per_s"]) != jrow["movedMBPerS"][op][dtype]:
                                errors.append("thread row: %r and %r" % (r, jrow["movedMBPerS"]))
        if checked["run"] == 0 or checked["thread"] == 0 or (not median and checked["latency"] == 0):
            errors.append("%s: rows checked %r" % (" ".join(args), checked))
        if sum(checked.values()) != len(lines):
            errors.append("%s: %d CSV lines, %r JSON cells" % (" ".join(args), len(lines), checked))
finally:
    os.unlink(repeated)

# Runs whose sections carry the machine line: CPU name, host and OS by name in both outputs,
# every line of a run (its latency and thread rows too) naming the same machine; files
# without the line get no such columns (see the heading check above).
named = list(csv.DictReader(io.StringIO(output("--csv", "fixtures/named-machines.txt"))))
machines = {(r["section"], r["cpu_name"], r["host"], r["os"]) for r in named}
if machines != {("1", "AMD EPYC", "vm", "Linux 7.3.0-fc-v793"),
                ("2", "AMD EPYC", "VM", "Windows 6.1.7601")}:
    errors.append("machine columns: %r" % sorted(machines))
if {r["operation"] for r in named} != {"dot", "add", "copy", "latency"}:
    errors.append("machine file operations: %r" % {r["operation"] for r in named})
named_json = json.loads(output("--json", "fixtures/named-machines.txt"))["sections"]
lines = [s.get("machineLine") for s in named_json]
if [l and (l["cpuName"], l["host"], l["os"], l["smt"], l["hypervisor"]) for l in lines] != [
        ("AMD EPYC", "vm", "Linux 7.3.0-fc-v793", "off", "yes"),
        ("AMD EPYC", "VM", "Windows 6.1.7601", "off", "yes")]:
    errors.append("machineLine: %r" % lines)
if lines[1] and (lines[1]["transparentHugePages"], lines[1]["governor"]) != (None, None):
    errors.append("the Win32 run's unknown fields: %r" % lines[1])
if any("machineLine" in s for s in sections):
    errors.append("machineLine in a file without the line")

# --compare of a run and its copy with known factors (fixtures/compare-run.txt: each figure
# times the factor of the base's level at its size, the last size left out): every line of
# both runs names the base's level of its size and its ratio to the base, CSV and JSON alike;
# a level's ratio is the median of its sizes' (here the factor, within the rounding of the
# printed figures); sizes only the base has are compared in neither output.
compared = ["--compare", "--section", "1", "fixtures/identical-runs.txt", "fixtures/compare-run.txt"]
compare_rows = list(csv.DictReader(io.StringIO(output("--csv", *compared))))
compare_json = json.loads(output("--json", *compared))["sections"]
base_level = lambda kb: "L1" if kb <= 32 else "L2" if kb <= 512 else "L3" if kb <= 8192 else "RAM"
speed_factor = {"L1": 2.0, "L2": 1.5, "L3": 1.25, "RAM": 0.5}
latency_factor = {"L1": 1.0, "L2": 1.0, "L3": 1.5, "RAM": 2.0}
json_by_file = {s["file"]: s["comparison"] for s in compare_json}
compared_lines = 0
for row in compare_rows:
    kb = int(row["size_kb_1000"])
    scaled = row["file"] == "fixtures/compare-run.txt"
    factor = ((latency_factor if row["operation"] == "latency" else speed_factor)[base_level(kb)]
              if scaled else 1.0)
    sizes = {e["sizeKB1000"]: e for e in json_by_file[row["file"]]["sizes"]}
    levels = {e["baseLevel"]: e for e in json_by_file[row["file"]]["levels"]}
    if row["base_level"] != base_level(kb) or kb not in sizes:
        errors.append("--compare: level of %r" % row)
        continue
    group = "latency" if row["operation"] == "latency" else row["operation"]
    from_json = sizes[kb]["ratioToBase"][group][row["type"]]
    level_json = levels[row["base_level"]]["baseLevelRatio"][group][row["type"]]
    if (abs(float(row["ratio_to_base"]) - factor) > 0.001 or
            abs(float(row["base_level_ratio"]) - factor) > 0.001 or
            float(row["ratio_to_base"]) != from_json or float(row["base_level_ratio"]) != level_json):
        errors.append("--compare: ratio %r, JSON %r %r, not %g" % (row, from_json, level_json, factor))
    compared_lines += scaled
# 14 sizes of nine kernels and two latency chains; the base's 15th size stays out.
if compared_lines != 14 * 11 or 65536 in {e["sizeKB1000"] for e in json_by_file["fixtures/compare-run.txt"]["sizes"]}:
    errors.append("--compare: %d lines of the compared run" % compared_lines)
if [(e["baseLevel"], e["fromKB1000"], e["toKB1000"]) for e in json_by_file["fixtures/compare-run.txt"]["levels"]] != [
        ("L1", 4, 32), ("L2", 64, 512), ("L3", 1024, 8192), ("RAM", 16384, 65536)]:
    errors.append("--compare: the base's levels %r" % json_by_file["fixtures/compare-run.txt"]["levels"])

for e in errors[:20]:
    print("FAIL:", e)
if errors:
    sys.exit(1)
print("CSV %d rows and JSON %d sections agree; copy double moved at %d KB: %.3f x" %
      (len(rows), len(sections), shared, ratio))
