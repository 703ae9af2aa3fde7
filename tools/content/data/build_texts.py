#!/usr/bin/env python3
"""Makes the two language files and the key list from texts.txt.

texts.txt holds one block per translation key, blocks separated by blank lines:

    key: coins per point
    where: create-match window: stake label 123
    params: %name%, %level%     (optional: placeholder names, in the order of the arguments)
    en: coins per point
    de: Münzen pro Punkt

A line starting with two blanks continues the line before it (joined with one blank); a line starting
with "#" is a comment. Writes Resources/Languages/English.xml and German.xml and
tools/content/data/keys.tsv (key, placeholders, where it is used), and refuses texts that the
interface cannot show: characters without a glyph in the interface typefaces, an odd number of "§"
(the accent switch), a placeholder missing from a text, a backslash (it would be taken as an escape
when the text goes into a script literal), an empty text.

With --into FOLDER the three files are written into FOLDER instead, so that a test can compare them
with the committed ones.
"""
import argparse
import os
import sys
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
LANGUAGES = [("en", "English.xml", "English"), ("de", "German.xml", "Deutsch")]
# What the interface typefaces draw (Resources/Interface/FONTS.txt), plus "§", which becomes the
# accent switch.
DRAWABLE = (set(chr(c) for c in range(32, 127)) | set(chr(c) for c in range(160, 0x180))
            | set("\u20ac\u2013\u2014\u2018\u2019\u201a\u201c\u201d\u201e\u2022\u2026"))


def parse(path):
    blocks, current, last = [], None, None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            where = f"{path}:{number}"
            if line.startswith("#"):
                continue
            if not line.strip():
                current, last = None, None
                continue
            if line.startswith("  "):
                if current is None or last is None:
                    sys.exit(f"{where}: continuation without a field")
                current[last] += " " + line.strip()
                continue
            field, sep, value = line.partition(":")
            if not sep or field not in ("key", "where", "params", "en", "de"):
                sys.exit(f"{where}: expected key/where/params/en/de, got {line!r}")
            if field == "key":
                current = {"line": where}
                blocks.append(current)
            elif current is None:
                sys.exit(f"{where}: {field} before any key")
            if field in current:
                sys.exit(f"{where}: {field} twice")
            current[field] = value[1:] if value.startswith(" ") else value
            last = field
    return blocks


def check(blocks):
    seen = set()
    problems = []
    for b in blocks:
        key = b.get("key", "")
        at = b["line"]
        if not key:
            problems.append(f"{at}: empty key")
        if key in seen:
            problems.append(f"{at}: key {key!r} twice")
        seen.add(key)
        if not b.get("where"):
            problems.append(f"{at}: {key!r} has no 'where'")
        names = [n.strip() for n in b.get("params", "").split(",") if n.strip()]
        if len(names) > 3:
            problems.append(f"{at}: {key!r} has more than three placeholders")
        b["names"] = names
        for lang, _, _ in LANGUAGES:
            text = b.get(lang, "")
            if not text.strip():
                problems.append(f"{at}: {key!r} has no {lang} text")
                continue
            bad = sorted(set(c for c in text if c not in DRAWABLE))
            if bad:
                problems.append(f"{at}: {key!r} ({lang}) uses characters without a glyph: {bad!r}")
            if text.count("§") % 2:
                problems.append(f"{at}: {key!r} ({lang}) has an odd number of '§'")
            if "\\" in text:
                problems.append(f"{at}: {key!r} ({lang}) holds a backslash")
            if text != text.strip():
                problems.append(f"{at}: {key!r} ({lang}) has blanks at its ends")
            for n in names:
                if n not in text:
                    problems.append(f"{at}: {key!r} ({lang}) lacks the placeholder {n!r}")
    if problems:
        sys.exit("\n".join(problems))


def write_language(blocks, lang, file_name, display_name, folder):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- Made by tools/content/data/build_texts.py from texts.txt: change the source, not this file. -->",
        f"<Language Name={quoteattr(display_name)}>",
    ]
    for b in blocks:
        attributes = f"Name={quoteattr(b['key'])}"
        if b["names"]:
            attributes += f" Parameters={quoteattr(', '.join(b['names']))}"
        lines.append(f"  <Translate {attributes}>{escape(b[lang])}</Translate>")
    lines.append("</Language>")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, file_name), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def write_key_list(blocks, folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "keys.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("# key\tplaceholders\twhere the program passes it to the translation"
                " (made by build_texts.py from texts.txt)\n")
        for b in blocks:
            f.write(f"{b['key']}\t{', '.join(b['names'])}\t{b['where']}\n")


def main():
    arguments = argparse.ArgumentParser(description="Makes the language files and the key list from texts.txt.")
    arguments.add_argument("--into", metavar="FOLDER", help="write all three files into FOLDER")
    into = arguments.parse_args().into
    blocks = parse(os.path.join(HERE, "texts.txt"))
    check(blocks)
    for lang, file_name, display_name in LANGUAGES:
        write_language(blocks, lang, file_name, display_name, into or os.path.join(ROOT, "Resources", "Languages"))
    write_key_list(blocks, into or HERE)
    print(f"language files: {len(blocks)} keys in {len(LANGUAGES)} languages")


if __name__ == "__main__":
    main()
