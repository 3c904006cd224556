#!/usr/bin/env python3
"""Each folder of src/ includes headers only of its own folder and of the folders that its row of
the layer table in docs/architecture.md says it may include; and every folder with code has a row.

Usage: include_rules_test.py SOURCE_DIR
"""

import os
import re
import sys

ROW = re.compile(r"^\| `src/([\w/]+)/` \| [^|]+ \| ([^|]+) \|")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([\w/.]+)"', re.MULTILINE)
NOTHING = "nothing of ours"


def allowed_includes(architecture):
    """Folder to the folders it may include, itself among them, from the layer table."""
    allowed = {}
    with open(architecture) as text:
        for line in text:
            row = ROW.match(line)
            if row:
                folder, column = row.group(1), row.group(2).strip()
                others = [] if column == NOTHING else [name.strip() for name in column.split(",")]
                allowed[folder] = {folder, *others}
    return allowed


def folder_of(header, folders):
    """The table's folder that a header included by its path from src/ lies in, if any."""
    matches = [folder for folder in folders if header.startswith(folder + "/")]
    return max(matches, key=len) if matches else None


def main():
    source = sys.argv[1]
    allowed = allowed_includes(os.path.join(source, "docs", "architecture.md"))
    failures = []
    for root, _, names in os.walk(os.path.join(source, "src")):
        code = [name for name in names if name.endswith((".cpp", ".h"))]
        if not code:
            continue
        folder = os.path.relpath(root, os.path.join(source, "src"))
        if folder not in allowed:
            failures.append(f"src/{folder}/ has no row in the layer table")
            continue
        for name in code:
            with open(os.path.join(root, name)) as text:
                for header in INCLUDE.findall(text.read()):
                    of = folder_of(header, allowed)
                    if of is not None and of not in allowed[folder]:
                        failures.append(f"src/{folder}/{name} includes {header}")
    for failure in failures:
        print("FAIL " + failure)
    print(f"{len(allowed)} folders, {len(failures)} includes against the table")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
