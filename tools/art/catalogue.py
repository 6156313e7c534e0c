"""Reads the two catalogues the way the game does (every "Item" element at any
depth, eight children of plain text) so the generator draws exactly the
pictures the game will ask for."""

import os
import xml.etree.ElementTree as ET

FIELDS = ("id", "name", "group", "shape", "cweight", "color", "pattern", "version")
FILES = ("objects.xml", "shapeObjects.xml")


class CatalogueError(Exception):
    pass


def read(path):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        raise CatalogueError(f"{path}: {e}") from e
    records = []
    for el in root.iter("Item"):
        rec = {}
        for field in FIELDS:
            child = el.find(field)
            if child is None:
                raise CatalogueError(f"{path}: an Item has no <{field}>")
            rec[field] = child.text or ""
        try:
            int(rec["id"])
        except ValueError:
            raise CatalogueError(f"{path}: id {rec['id']!r} of {rec['name']} is not a number") from None
        rec["file"] = os.path.basename(path)
        records.append(rec)
    return records


def read_all(folder):
    records = []
    for name in FILES:
        records += read(os.path.join(folder, name))
    return records
