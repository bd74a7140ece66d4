#!/usr/bin/env python3
"""Fails when a QML file of the views holds a literal colour: colours come from the design service.

Flags a hex colour ("#rgb", "#rrggbb", "#aarrggbb"), a colour built in QML (Qt.rgba, Qt.rgb,
Qt.hsla, Qt.hsva, Qt.hsl, Qt.hsv, Qt.color), and a quoted text on a colour property other than
"transparent". Usage: check_qml_colours.py <folder>...
"""
import pathlib
import re
import sys

HEX = re.compile(r'"#[0-9A-Fa-f]{3,8}"')
BUILT = re.compile(r"\bQt\.(rgba|rgb|hsla|hsva|hsl|hsv|color)\s*\(")
COLOUR_PROPERTY = re.compile(r"\b\w*[cC]olou?r\s*:(.*)")
QUOTED = re.compile(r'"([^"\\]*)"')


def findings(path):
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        code = line.split("//", 1)[0]
        if HEX.search(code) or BUILT.search(code):
            yield number, line.strip()
            continue
        assignment = COLOUR_PROPERTY.search(code)
        if assignment and any(text != "transparent" for text in QUOTED.findall(assignment.group(1))):
            yield number, line.strip()


def main(folders):
    failed = False
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*.qml")):
            for number, line in findings(path):
                print(f"{path}:{number}: literal colour: {line}")
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["src/views"]))
