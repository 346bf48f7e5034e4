#!/usr/bin/env python3
"""The longest function bodies in the given source folders, in lines.

    python3 scripts/longest-functions.py src/render src/app [--top N]

A body is a brace block opened outside any other function (namespaces and
class bodies do not count as functions); comments, strings and character
literals are skipped so that their braces do not count.
"""
import pathlib
import re
import sys


def blocks(text):
    """(first line, last line, head) of each function body in text."""
    out, stack = [], []  # stack of (kind, line, head)
    line, i, n = 1, 0, len(text)
    head_start = 0
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += text.count("\n", i, j)
            i = j
            continue
        if c == '"' and text.startswith('R"', i - 1):
            m = re.match(r'"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            line += text.count("\n", i, j)
            i = j
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            continue
        if c == "\n":
            line += 1
        elif c == "{":
            head = text[head_start:i].strip().split("\n")[-1].strip()
            in_function = any(kind == "function" for kind, _, _ in stack)
            if in_function:
                kind = "inner"
            elif re.search(r"\b(namespace|class|struct|enum|union)\b[^()]*$", head) or head.endswith("="):
                kind = "scope"
            elif ")" in text[head_start:i] or head.endswith("const") or head.endswith("override"):
                kind = "function"
            else:
                kind = "scope"
            stack.append((kind, line, head))
            head_start = i + 1
        elif c == "}":
            if stack:
                kind, first, head = stack.pop()
                if kind == "function":
                    out.append((first, line, head))
            head_start = i + 1
        elif c == ";":
            head_start = i + 1
        i += 1
    return out


def main(argv):
    top = 5
    if "--top" in argv:
        k = argv.index("--top")
        top = int(argv[k + 1])
        argv = argv[:k] + argv[k + 2:]
    rows = []
    for folder in argv:
        for path in sorted(pathlib.Path(folder).rglob("*.cpp")):
            for first, last, head in blocks(path.read_text(errors="replace")):
                rows.append((last - first + 1, f"{path}:{first}", head[:80]))
    rows.sort(reverse=True)
    for length, where, head in rows[:top]:
        print(f"{length:5d}  {where}  {head}")


if __name__ == "__main__":
    main(sys.argv[1:])
