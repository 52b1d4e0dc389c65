#!/usr/bin/env python3
"""Writes the SVG sources of every atlas region and full-size picture from the art tables.

  gen_art.py --src assets-src/art --out <build>/art --font4 sheet4.png --font2 sheet2.png

Tables (assets-src/art/*.regions, one per atlas; *.pictures for full-size pictures):
  atlas <name> folder=<folder under assets/{0}x/>     first line of a .regions table
  <name> <w> <h> <template> [key=value ...] [notrim]   one region, w x h design units
  font <name>                                          the glyph sheet of the bitmap font
  A name may hold a range, "ray{0001..0008}": one region per number (zero-padded as written);
  "{i}" in the values is the running number.
Pictures: <name> <w> <h> <output path under assets/> <template> [key=value ...]

Files are written only when their text changes, and each atlas list carries a digest of its
SVGs, so that the build redraws only the atlases whose art changed.
"""
import argparse
import hashlib
import os
import re
import sys

# The build runs from the source tree: keep it free of compiled-module caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import svgkit  # noqa: E402
from templates import TEMPLATES  # noqa: E402


class TableError(Exception):
    pass


def strip_comment(raw):
    """A '#' at the start of a line or after a blank starts a comment ('#' in colours stays)."""
    m = re.search(r"(^|\s)#", raw)
    return (raw[:m.start()] if m else raw).strip()


def write_if_changed(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(content)
    os.replace(tmp, path)


def expand(name, params):
    m = re.search(r"\{(\d+)\.\.(\d+)\}", name)
    if not m:
        return [(name, params)]
    a, b = m.group(1), m.group(2)
    width = len(a) if a.startswith("0") else 0
    out = []
    for i in range(int(a), int(b) + 1):
        num = str(i).zfill(width)
        out.append((name[:m.start()] + num + name[m.end():],
                    {k: v.replace("{i}", str(i)) for k, v in params.items()}))
    return out


def render(template, w, h, params, where):
    if template not in TEMPLATES:
        raise TableError("%s: unknown template '%s'" % (where, template))
    doc = svgkit.Doc(w, h)
    try:
        TEMPLATES[template](doc, w, h, params)
    except TableError:
        raise
    except Exception as e:  # a template that fails names its table entry
        raise TableError("%s: template %s: %s: %s" % (where, template, type(e).__name__, e))
    return doc.text()


def parse_line(line):
    toks = line.split()
    flags = [t for t in toks[4:] if "=" not in t]
    params = dict(t.split("=", 1) for t in toks[4:] if "=" in t)
    return toks, flags, params


def do_regions(path, out, font4, font2):
    atlas = None
    entries = []
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for n, raw in enumerate(lines, 1):
        line = strip_comment(raw)
        if not line:
            continue
        where = "%s:%d" % (path, n)
        toks = line.split()
        if toks[0] == "atlas":
            atlas = toks[1]
            continue
        if atlas is None:
            raise TableError("%s: the table must start with 'atlas <name> folder=...'" % where)
        if toks[0] == "font":
            entries.append("bitmap %s %s %s" % (toks[1], font4, font2))
            continue
        if len(toks) < 4:
            raise TableError("%s: expected <name> <w> <h> <template> [key=value ...]" % where)
        toks, flags, params = parse_line(line)
        for f_ in flags:
            if f_ != "notrim":
                raise TableError("%s: unknown flag '%s'" % (where, f_))
        try:
            w, h = float(toks[1]), float(toks[2])
        except ValueError:
            raise TableError("%s: width and height must be numbers" % where)
        for name, ps in expand(toks[0], params):
            svg = render(toks[3], w, h, ps, "%s: region %s" % (where, name))
            file = os.path.join(out, atlas, name.replace("/", "__") + ".svg")
            write_if_changed(file, svg)
            digest = hashlib.sha1(svg.encode()).hexdigest()[:12]
            entries.append("region %s %s%s # %s" % (name, file, " notrim" if flags else "",
                                                    digest))
    write_if_changed(os.path.join(out, atlas + ".atlas"),
                     "# generated from %s\n%s\n" % (os.path.basename(path), "\n".join(entries)))


def do_pictures(path, out):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for n, raw in enumerate(lines, 1):
        line = strip_comment(raw)
        if not line:
            continue
        where = "%s:%d" % (path, n)
        toks = line.split()
        if len(toks) < 5:
            raise TableError("%s: expected <name> <w> <h> <output> <template> [key=value ...]"
                             % where)
        params = dict(t.split("=", 1) for t in toks[5:] if "=" in t)
        svg = render(toks[4], float(toks[1]), float(toks[2]), params,
                     "%s: picture %s" % (where, toks[0]))
        write_if_changed(os.path.join(out, "pictures", toks[0] + ".svg"), svg)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--src", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--font4", required=True)
    ap.add_argument("--font2", required=True)
    ap.add_argument("--stamp")
    a = ap.parse_args()
    try:
        for fn in sorted(os.listdir(a.src)):
            full = os.path.join(a.src, fn)
            if fn.endswith(".regions"):
                do_regions(full, a.out, a.font4, a.font2)
            elif fn.endswith(".pictures"):
                do_pictures(full, a.out)
    except TableError as e:
        print("gen_art: error: %s" % e, file=sys.stderr)
        return 1
    if a.stamp:
        with open(a.stamp, "w") as f:
            f.write("done\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
