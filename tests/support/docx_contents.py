"""A Word file's contents as JSON, read back with python3-docx: its tables
(cells, whether a row repeats as a header, whether a row is set bold and
red), its paragraphs with their styles, its pictures (size on the page and
in pixels), its sections (orientation, page size, the footer's text and
fields) and its core properties."""
import json
import struct
import sys

import docx
from docx.oxml.ns import qn

RED = "C00000"


def row_emphasis(row):
    runs = [r for p in (p for c in row.cells for p in c.paragraphs) for r in p.runs if r.text.strip()]
    red = [bool(r.bold) and r.font.color is not None and str(r.font.color.rgb) == RED for r in runs]
    if runs and all(red):
        return "red"
    return "mixed" if any(red) else "plain"


def table_json(table):
    rows = []
    for row in table.rows:
        tr_pr = row._tr.find(qn("w:trPr"))
        rows.append({
            "cells": [c.text for c in row.cells],
            "header": tr_pr is not None and tr_pr.find(qn("w:tblHeader")) is not None,
            "emphasis": row_emphasis(row),
            "right": [c.paragraphs[0].alignment is not None and int(c.paragraphs[0].alignment) == 2 for c in row.cells],
        })
    return rows


def picture_json(document, shape):
    blip = shape._inline.graphic.graphicData.pic.blipFill.blip
    blob = document.part.related_parts[blip.embed].blob
    width, height = struct.unpack(">II", blob[16:24]) if blob[:8] == b"\x89PNG\r\n\x1a\n" else (0, 0)
    return {"width": shape.width, "height": shape.height, "pixels": [width, height], "png": blob[:8] == b"\x89PNG\r\n\x1a\n"}


def section_json(section):
    footer = section.footer._element
    return {
        "landscape": section.orientation == docx.enum.section.WD_ORIENT.LANDSCAPE,
        "width": section.page_width,
        "height": section.page_height,
        "footer": "".join(t.text or "" for t in footer.iter(qn("w:t"))),
        "fields": [t.text.strip() for t in footer.iter(qn("w:instrText"))],
    }


def main(path):
    document = docx.Document(path)
    core = document.core_properties
    print(json.dumps({
        "tables": [table_json(t) for t in document.tables],
        "paragraphs": [{"style": p.style.name, "text": p.text} for p in document.paragraphs],
        "pictures": [picture_json(document, s) for s in document.inline_shapes],
        "sections": [section_json(s) for s in document.sections],
        "title": core.title,
        "dated": core.created is not None or core.modified is not None,
    }, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
