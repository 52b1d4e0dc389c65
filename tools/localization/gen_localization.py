#!/usr/bin/env python3
"""Builds assets/localization.xml from the text tables in assets-src/localization/*.txt.

Table form (one block per text id, blocks separated by blank lines, '#' starts a comment line):

    [text_id]
    en = English text
    de = German text
    fr = ...   es = ...   pt = ...   it = ...   nl = ...   uk = ...

A value may hold "\\n" for a line break and "\\\\" for a backslash.

The file keeps the languages in the children eng, ukr, ger, fra, esp, por, ita, dut, in that
order; the names are labels only: they hold English, German, French, Spanish, Portuguese,
Italian, Dutch and Ukrainian. The tool refuses a table with a missing, empty or unknown language,
a repeated id, or a translation whose placeholders ("[x]", "[y]", "{0}", "{1}") differ from the
English text's.
"""

import argparse
import pathlib
import re
import sys
from xml.sax.saxutils import escape, quoteattr

# Language code of the table -> element name that holds it, in file order.
LANGUAGES = [
    ("en", "eng"),
    ("de", "ukr"),
    ("fr", "ger"),
    ("es", "fra"),
    ("pt", "esp"),
    ("it", "por"),
    ("nl", "ita"),
    ("uk", "dut"),
]
CODES = [code for code, _ in LANGUAGES]
PLACEHOLDER = re.compile(r"\[x\]|\[y\]|\{0\}|\{1\}")
ID_PATTERN = re.compile(r"^[A-Za-z0-9_]+$")


class TableError(Exception):
    pass


def unescape(value, where):
    out = []
    i = 0
    while i < len(value):
        c = value[i]
        if c == "\\":
            if i + 1 >= len(value):
                raise TableError(f"{where}: a lone backslash ends the text")
            n = value[i + 1]
            if n == "n":
                out.append("\n")
            elif n == "\\":
                out.append("\\")
            else:
                raise TableError(f"{where}: unknown escape \\{n}")
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def read_table(path, items, origin):
    current = None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        where = f"{path.name}:{number}"
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("["):
            if not line.endswith("]"):
                raise TableError(f"{where}: an id line is [id]")
            ident = line[1:-1]
            if not ID_PATTERN.match(ident):
                raise TableError(f"{where}: bad id {ident!r}")
            if ident in items:
                raise TableError(f"{where}: {ident} is already in {origin[ident]}")
            items[ident] = {}
            origin[ident] = where
            current = ident
            continue
        if current is None:
            raise TableError(f"{where}: text before the first [id]")
        code, sep, value = line.partition("=")
        code = code.strip()
        if not sep or code not in CODES:
            raise TableError(f"{where}: expected one of {', '.join(CODES)} = text")
        if code in items[current]:
            raise TableError(f"{where}: {current} has {code} twice")
        text = unescape(value.strip(), where)
        if not text.strip():
            raise TableError(f"{where}: {current} has an empty {code} text")
        items[current][code] = text


def check(items, origin):
    for ident, texts in items.items():
        missing = [c for c in CODES if c not in texts]
        if missing:
            raise TableError(f"{origin[ident]}: {ident} lacks {', '.join(missing)}")
        wanted = sorted(PLACEHOLDER.findall(texts["en"]))
        for code in CODES[1:]:
            got = sorted(PLACEHOLDER.findall(texts[code]))
            if got != wanted:
                raise TableError(
                    f"{origin[ident]}: {ident} ({code}) has placeholders {got}, English has {wanted}"
                )


def render(items):
    lines = ['\ufeff<?xml version="1.0" encoding="utf-8"?>', "<LocalisedText>"]
    for ident, texts in items.items():
        lines.append(f"  <textItem identifier={quoteattr(ident)}>")
        for code, element in LANGUAGES:
            lines.append(f"    <{element}>{escape(texts[code])}</{element}>")
        lines.append("  </textItem>")
    lines.append("</LocalisedText>")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", required=True, help="folder of the *.txt tables")
    parser.add_argument("--out", required=True, help="the localization.xml to write")
    args = parser.parse_args()

    items = {}
    origin = {}
    try:
        tables = sorted(pathlib.Path(args.src).glob("*.txt"))
        if not tables:
            raise TableError(f"no tables in {args.src}")
        for table in tables:
            read_table(table, items, origin)
        check(items, origin)
    except TableError as e:
        print(f"gen_localization: {e}", file=sys.stderr)
        return 1

    out = pathlib.Path(args.out)
    out.parent.mkdir(parents=True, exist_ok=True)
    text = render(items)
    tmp = out.with_suffix(".xml.tmp")
    tmp.write_text(text, encoding="utf-8", newline="\n")
    tmp.replace(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
