#!/usr/bin/env python3
"""The options a program's --help names are the ones its manual page lists.

Usage: options_match.py PROGRAM PAGE

From the help text: the entries of every section whose heading starts with "Options" or
"Keywords" (any case); an entry is a line at the section's smallest indentation, its first
column (up to two blanks) a comma-separated list whose pieces each start with a name.
From the page: the bold words of the tag lines of .TP items in its OPTIONS section.
"""
import re
import subprocess
import sys


def help_names(text):
    sections = []
    section = None
    for line in text.splitlines():
        if not line.strip():
            continue
        if not line[0].isspace():
            heading = line.strip().lower()
            named = heading.endswith(":") and heading.startswith(("options", "keywords"))
            section = [] if named else None
            if named:
                sections.append(section)
        elif section is not None:
            section.append(line)
    names = set()
    for lines in sections:
        if not lines:
            continue
        indent = min(len(l) - len(l.lstrip()) for l in lines)
        for l in lines:
            if len(l) - len(l.lstrip()) != indent:
                continue
            column = re.split(r"\s{2,}", l.strip())[0]
            for piece in column.split(","):
                if piece.strip():
                    names.add(piece.split()[0])
    return names


def roff_args(rest):
    return [a if not a.startswith('"') else a[1:-1] for a in re.findall(r'"[^"]*"|\S+', rest)]


def bold_text(line):
    """The bold pieces of one roff line, escapes for '-' resolved."""
    pieces = []
    macro = re.match(r"\.(B|BR|RB|BI|IB)\s+(.*)", line)
    if macro:
        kind, args = macro.group(1), roff_args(macro.group(2))
        for i, arg in enumerate(args):
            if kind == "B" or (kind in ("BR", "BI") and i % 2 == 0) or (kind in ("RB", "IB") and i % 2 == 1):
                pieces.append(re.sub(r"\\f[BIRP]", "", arg))
            else:
                pieces += re.findall(r"\\fB(.*?)\\f[RPI]", arg)
    elif not line.startswith("."):
        pieces += re.findall(r"\\fB(.*?)\\f[RPI]", line)
    return [p.replace("\\-", "-") for p in pieces]


def page_names(page):
    names = set()
    in_options = False
    tag_next = False
    for line in page.splitlines():
        if line.startswith(".SH"):
            in_options = roff_args(line[3:]) == ["OPTIONS"]
            continue
        if not in_options:
            continue
        if line.startswith(".TP"):
            tag_next = True
            continue
        if tag_next:
            tag_next = False
            for piece in bold_text(line):
                names.update(w for w in re.split(r"[\s,|]+", piece) if w)
    return names


def main():
    program, page_path = sys.argv[1], sys.argv[2]
    result = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        print(f"FAIL: {program} --help exited {result.returncode}", file=sys.stderr)
        return 1
    in_help = help_names(result.stdout)
    with open(page_path, encoding="utf-8") as f:
        in_page = page_names(f.read())
    if not in_help or not in_page:
        print(f"FAIL: no options found (help: {sorted(in_help)}, page: {sorted(in_page)})",
              file=sys.stderr)
        return 1
    if in_help != in_page:
        print(f"FAIL: only in --help: {sorted(in_help - in_page)}; "
              f"only in {page_path}: {sorted(in_page - in_help)}", file=sys.stderr)
        return 1
    print("options named by both: " + " ".join(sorted(in_help)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
