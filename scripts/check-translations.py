#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every translation in the given .ts files is finished and not empty, and that
each keeps the placeholders (%1, %2 ...) of its source text. Exits 1 naming each fault."""
import re
import sys
import xml.etree.ElementTree as ET


def text_of(element):
    # lupdate writes a carriage return as <byte value="xd"/>.
    out = element.text or ""
    for child in element:
        if child.tag == "byte":
            out += chr(int(child.get("value").lstrip("x"), 16))
        out += child.tail or ""
    return out


faults = 0
for path in sys.argv[1:]:
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = text_of(message.find("source"))
            translation = message.find("translation")
            shown = text_of(translation) if translation is not None else ""
            problem = None
            if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
                problem = "not translated"
            elif not shown:
                problem = "empty translation"
            elif sorted(set(re.findall(r"%\d+", source))) != sorted(set(re.findall(r"%\d+", shown))):
                problem = "placeholders differ"
            if problem:
                faults += 1
                print(f"{path}: {name}: {source!r}: {problem}")
sys.exit(1 if faults else 0)
