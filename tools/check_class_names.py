#!/usr/bin/env python3
"""Checks that no two headers define one class name in one namespace.

Two definitions of km::Thing in two headers break the one-definition rule
as soon as one translation unit sees one and another the other: the linker
keeps one of their inline members, and a program can run the wrong one.

    tools/check_class_names.py [ROOT]    default: the repository

Prints each name defined more than once with its headers and exits 1, or
exits 0 when every name is defined once. Classes inside classes, functions
and anonymous namespaces are not names of a namespace and are left out.
"""
import pathlib
import re
import sys

FOLDERS = ("app", "cases", "charts", "core", "dispersion", "documents", "emission", "gis", "maps", "platform",
           "shell", "site_map", "tools", "web")

TOKEN = re.compile(r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<string>R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')
  | (?P<preprocessor>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?P<word>[A-Za-z_]\w*(?:::[A-Za-z_]\w*)*)
  | (?P<punct>::|[{}();:<>,=\[\]])
""", re.S | re.M | re.X)


def tokens(text):
    for m in TOKEN.finditer(text):
        if m.group("word"):
            yield m.group("word")
        elif m.group("punct"):
            yield m.group("punct")


def definitions(text):
    """The (namespace, class name) pairs a header defines at namespace level."""
    found = []
    scopes = []  # per open brace: a namespace name ("" when anonymous) or None
    pending = None  # what the next "{" opens
    words = list(tokens(text))
    k = 0
    while k < len(words):
        w = words[k]
        if w == "namespace":
            names = []
            k += 1
            while k < len(words) and words[k] not in ("{", ";", "="):
                if words[k] != "inline":
                    names.append(words[k])
                k += 1
            if k < len(words) and words[k] == "{":
                pending = ("namespace", "::".join(names))
            continue
        if w in ("class", "struct", "union") and all(s is not None for s in scopes):
            previous = words[k - 1] if k else ""
            # "enum class", "template <class T>", "friend class X", elaborated types in parameters.
            if previous not in ("enum", "<", ",", "friend", "(") and k + 1 < len(words):
                name = words[k + 1]
                j = k + 2
                while j < len(words) and words[j] in ("final", "alignas"):
                    j += 1
                if j < len(words) and words[j] in ("{", ":") and name not in ("{", ":"):
                    namespace = "::".join(s for s in scopes)
                    anonymous = any(s == "" for s in scopes)
                    if not anonymous and "<" not in name:
                        found.append((namespace, name))
        if w == "{":
            scopes.append(pending[1] if pending and pending[0] == "namespace" else None)
            pending = None
        elif w == "}":
            if scopes:
                scopes.pop()
        elif w == ";":
            pending = None
        k += 1
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    where = {}
    for folder in FOLDERS:
        for header in sorted((root / folder).rglob("*.h")):
            text = header.read_text(encoding="utf-8", errors="replace")
            for namespace, name in set(definitions(text)):
                where.setdefault((namespace, name), []).append(header.relative_to(root).as_posix())
    twice = {key: files for key, files in where.items() if len(files) > 1}
    for (namespace, name), files in sorted(twice.items()):
        print(f"{namespace + '::' if namespace else ''}{name} is defined in {', '.join(files)}")
    return 1 if twice else 0


if __name__ == "__main__":
    sys.exit(main())
