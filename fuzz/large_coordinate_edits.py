#!/usr/bin/python3
"""Writes coordinate_edit_fuzzer inputs of about BYTES bytes (default 1 MiB)
into OUTPUT_DIR: texts that are one long character or many short ones, pasted
into a short box and edited inside a box that holds them. Generated at build
time rather than committed.

Usage: large_coordinate_edits.py OUTPUT_DIR [BYTES]
"""

import pathlib
import sys

# Seven characters, the caret at the end, and the 0xFF before the pasted text.
PASTE_AT_END = b"\x07\x80\x80"
# Seven characters, one character typed after the first three bytes.
TYPE_NEAR_START = b"\x07\x03\x03"

TEXTS = {
    # One letter with every combining accent after it: a single character.
    "combining-marks": lambda n: "a" + "\u0301" * ((n - 1) // 2),
    # Flags, every two regional indicators one.
    "regional-indicators": lambda n: "\U0001F1E9" * (n // 4),
    # Faces joined by zero-width joiners: a single character.
    "joined-emoji": lambda n: "\U0001F600" + "\u200D\U0001F600" * ((n - 4) // 7),
    "digits": lambda n: "1" * n,
}


def main() -> None:
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    output = pathlib.Path(sys.argv[1])
    size = int(sys.argv[2]) if len(sys.argv) == 3 else 1 << 20
    output.mkdir(parents=True, exist_ok=True)
    for name, make in TEXTS.items():
        text = make(size).encode("utf-8")
        (output / f"paste-{name}").write_bytes(PASTE_AT_END + b"12\xff" + text)
        (output / f"edit-{name}").write_bytes(TYPE_NEAR_START + text + b"\xff5")


if __name__ == "__main__":
    main()
