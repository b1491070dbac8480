#!/usr/bin/python3
"""Writes the Unicode tables the coordinate boxes need as a C++ header.

From the Unicode Character Database as Debian's unicode-data package installs
it: the decimal digits of every script (general category Nd) with their
values, the invisible format characters (general category Cf), and each code
point's grapheme cluster break property together with
Extended_Pictographic and Indic_Conjunct_Break, which is what telling
user-perceived characters apart takes. Ranges come out sorted and disjoint,
for a binary search.

With "break-tests", writes instead the cases of the database's own grapheme
cluster break test as C++ initialisers, for the program's tests: each case is
its text in UTF-8 and the byte length of each character in it.

The repository keeps both outputs, so the program's behaviour follows the
Unicode version they were made from (the one ui/unicode_text.h names), not
the build machine's: "update" writes both into the source tree, "check" tells
whether they are what the given database makes.

Usage: unicode_tables.py tables|break-tests UNICODE_DATA_DIR OUTPUT
       unicode_tables.py update|check UNICODE_DATA_DIR
"""


import pathlib
import re
import sys

# The grapheme cluster break values, in the order of the C++ enumeration.
GRAPHEME_BREAKS = [
    "Other", "CR", "LF", "Control", "Extend", "ZWJ", "Regional_Indicator", "Prepend",
    "SpacingMark", "L", "V", "T", "LV", "LVT", "Extended_Pictographic",
]
# Indic_Conjunct_Break, for the rule that keeps conjuncts together.
INDIC_CONJUNCT_BREAKS = {"None": "none", "Consonant": "consonant", "Extend": "extend", "Linker": "linker"}
ENUMERATORS = {
    "Other": "other", "CR": "cr", "LF": "lf", "Control": "control", "Extend": "extend",
    "ZWJ": "zwj", "Regional_Indicator": "regionalIndicator", "Prepend": "prepend",
    "SpacingMark": "spacingMark", "L": "hangulL", "V": "hangulV", "T": "hangulT",
    "LV": "hangulLV", "LVT": "hangulLVT", "Extended_Pictographic": "extendedPictographic",
}


def decimal_digits(unicode_data: pathlib.Path):
    """(first, last, value of first) for each run of consecutive digits."""
    runs = []
    for line in unicode_data.read_text(encoding="utf-8").splitlines():
        fields = line.split(";")
        if len(fields) < 15 or fields[2] != "Nd":
            continue
        code_point, value = int(fields[0], 16), int(fields[6])
        if runs and runs[-1][1] + 1 == code_point and runs[-1][2] + (code_point - runs[-1][0]) == value:
            runs[-1][1] = code_point
        else:
            runs.append([code_point, code_point, value])
    if not runs:
        sys.exit(f"{unicode_data}: no decimal digits found")
    return runs


def format_characters(unicode_data: pathlib.Path):
    """(first, last) for each run of consecutive format characters (general
    category Cf): marks that direct the text's layout and show nothing."""
    runs = []
    for line in unicode_data.read_text(encoding="utf-8").splitlines():
        fields = line.split(";")
        if len(fields) < 15 or fields[2] != "Cf":
            continue
        code_point = int(fields[0], 16)
        if runs and runs[-1][1] + 1 == code_point:
            runs[-1][1] = code_point
        else:
            runs.append([code_point, code_point])
    if not runs:
        sys.exit(f"{unicode_data}: no format characters found")
    return runs


PROPERTY_LINE = re.compile(r"^([0-9A-F]{4,6})(?:\.\.([0-9A-F]{4,6}))?\s*;\s*([A-Za-z_]+)")


def property_ranges(path: pathlib.Path, wanted):
    """(first, last, value) for each line of a property file whose value is wanted."""
    ranges = []
    for line in path.read_text(encoding="utf-8").splitlines():
        match = PROPERTY_LINE.match(line)
        if match and match.group(3) in wanted:
            first = int(match.group(1), 16)
            last = int(match.group(2) or match.group(1), 16)
            ranges.append([first, last, match.group(3)])
    if not ranges:
        sys.exit(f"{path}: none of {sorted(wanted)} found")
    return ranges


def indic_conjunct_ranges(path: pathlib.Path):
    """(first, last, value) of Indic_Conjunct_Break, from DerivedCoreProperties.txt
    ("0915..0939    ; InCB; Consonant"); none before Unicode 15.1."""
    line_pattern = re.compile(r"^([0-9A-F]{4,6})(?:\.\.([0-9A-F]{4,6}))?\s*;\s*InCB\s*;\s*([A-Za-z_]+)")
    ranges = []
    for line in path.read_text(encoding="utf-8").splitlines():
        match = line_pattern.match(line)
        if match:
            first = int(match.group(1), 16)
            ranges.append([first, int(match.group(2) or match.group(1), 16), match.group(3)])
    if not ranges:
        sys.exit(f"{path}: no Indic_Conjunct_Break values (Unicode 15.1 or later is needed)")
    return ranges


def merged(ranges, source):
    """Sorted, with adjacent ranges of one value joined; overlaps are an error."""
    result = []
    for first, last, value in sorted(ranges):
        if result and first <= result[-1][1]:
            sys.exit(f"{source}: U+{first:04X} has two values")
        if result and result[-1][1] + 1 == first and result[-1][2] == value:
            result[-1][1] = last
        else:
            result.append([first, last, value])
    return result


def version_of(path: pathlib.Path) -> str:
    match = re.search(r"-(\d+\.\d+\.\d+)\.txt", path.read_text(encoding="utf-8")[:200])
    return match.group(1) if match else "unknown"


def c_string(data: bytes) -> str:
    return '"' + "".join(f"\\x{byte:02X}" for byte in data) + '"'


def break_tests(data_dir: pathlib.Path):
    """The lines of the grapheme cluster break test as C++ initialisers."""
    path = data_dir / "auxiliary" / "GraphemeBreakTest.txt"
    lines = [f"// Generated by tools/unicode_tables.py from {path.name} {version_of(path)}; do not edit.",
             f'#define ZARVEL_BREAK_CASES_UNICODE_VERSION "{version_of(path)}"']
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        rule = line.split("#", 1)[0].strip()
        if not rule:
            continue
        characters = [
            "".join(chr(int(code, 16)) for code in part.replace("×", " ").split())
            for part in rule.strip("÷ ").split("÷")
        ]
        try:
            encoded = [character.encode("utf-8") for character in characters]
        except UnicodeEncodeError:
            continue  # a lone surrogate, which UTF-8 cannot hold
        lengths = ", ".join(str(len(character)) for character in encoded)
        lines.append(f"{{{number}, {c_string(b''.join(encoded))}, {{{lengths}}}}},")
    return lines


def tables(data_dir: pathlib.Path) -> str:
    grapheme_file = data_dir / "auxiliary" / "GraphemeBreakProperty.txt"
    emoji_file = data_dir / "emoji" / "emoji-data.txt"
    derived_file = data_dir / "DerivedCoreProperties.txt"

    digits = decimal_digits(data_dir / "UnicodeData.txt")
    formats = format_characters(data_dir / "UnicodeData.txt")
    breaks = merged(
        property_ranges(grapheme_file, set(GRAPHEME_BREAKS) - {"Other"})
        + property_ranges(emoji_file, {"Extended_Pictographic"}),
        f"{grapheme_file} with {emoji_file}")
    conjuncts = merged(indic_conjunct_ranges(derived_file), str(derived_file))
    version = version_of(grapheme_file)
    for other in (emoji_file, derived_file):
        if version_of(other) not in (version, "unknown"):
            sys.exit(f"{other} is Unicode {version_of(other)}, {grapheme_file} {version}")

    lines = [
        f"// Generated by tools/unicode_tables.py from the Unicode Character Database"
        f" {version}; do not edit.",
        "// clang-format off",
        "#pragma once",
        "",
        "namespace zarvel::ui::unicode {",
        "",
        "// The version of the data, which the rules in unicode_text.cpp must match.",
        f'inline constexpr char tablesUnicodeVersion[] = "{version}";',
        "",
        "// Consecutive decimal digits: last - first + firstValue <= 9.",
        "struct DigitRange {",
        "    char32_t first;",
        "    char32_t last;",
        "    unsigned char firstValue;",
        "};",
        "",
        "inline constexpr DigitRange decimalDigits[] = {",
    ]
    lines += [f"    {{0x{first:04X}, 0x{last:04X}, {value}}}," for first, last, value in digits]
    lines += [
        "};",
        "",
        "// Format characters (general category Cf).",
        "struct CodePointRange {",
        "    char32_t first;",
        "    char32_t last;",
        "};",
        "",
        "inline constexpr CodePointRange formatCharacters[] = {",
    ]
    lines += [f"    {{0x{first:04X}, 0x{last:04X}}}," for first, last in formats]
    lines += [
        "};",
        "",
        "// Grapheme_Cluster_Break, with Extended_Pictographic (always Other there) as",
        "// one more value. Code points in no range are Other.",
        "enum class GraphemeBreak : unsigned char {",
    ]
    lines += [f"    {ENUMERATORS[name]}," for name in GRAPHEME_BREAKS]
    lines += [
        "};",
        "",
        "struct GraphemeBreakRange {",
        "    char32_t first;",
        "    char32_t last;",
        "    GraphemeBreak value;",
        "};",
        "",
        "inline constexpr GraphemeBreakRange graphemeBreaks[] = {",
    ]
    lines += [
        f"    {{0x{first:04X}, 0x{last:04X}, GraphemeBreak::{ENUMERATORS[value]}}},"
        for first, last, value in breaks
    ]
    lines += [
        "};",
        "",
        "// Indic_Conjunct_Break. Code points in no range are None.",
        "enum class IndicConjunctBreak : unsigned char {",
    ]
    lines += [f"    {name}," for name in INDIC_CONJUNCT_BREAKS.values()]
    lines += [
        "};",
        "",
        "struct IndicConjunctBreakRange {",
        "    char32_t first;",
        "    char32_t last;",
        "    IndicConjunctBreak value;",
        "};",
        "",
        "inline constexpr IndicConjunctBreakRange indicConjunctBreaks[] = {",
    ]
    lines += [
        f"    {{0x{first:04X}, 0x{last:04X}, IndicConjunctBreak::{INDIC_CONJUNCT_BREAKS[value]}}},"
        for first, last, value in conjuncts
    ]
    lines += ["};", "", "} // namespace zarvel::ui::unicode", "// clang-format on", ""]
    return "\n".join(lines)


def break_test_cases(data_dir: pathlib.Path) -> str:
    return "\n".join(break_tests(data_dir)) + "\n"


# Where the repository keeps each output.
SOURCE = pathlib.Path(__file__).resolve().parent.parent
KEPT = {
    SOURCE / "ui" / "unicode_tables.h": tables,
    SOURCE / "tests" / "ui" / "grapheme_break_cases.inc": break_test_cases,
}


def main() -> None:
    commands = {"tables": 4, "break-tests": 4, "update": 3, "check": 3}
    if len(sys.argv) < 2 or commands.get(sys.argv[1]) != len(sys.argv):
        sys.exit(__doc__)
    data_dir = pathlib.Path(sys.argv[2])
    if sys.argv[1] in ("tables", "break-tests"):
        output = pathlib.Path(sys.argv[3])
        output.parent.mkdir(parents=True, exist_ok=True)
        make = tables if sys.argv[1] == "tables" else break_test_cases
        output.write_text(make(data_dir), encoding="utf-8")
    elif sys.argv[1] == "update":
        for path, make in KEPT.items():
            path.write_text(make(data_dir), encoding="utf-8")
    else:
        stale = [str(path.relative_to(SOURCE)) for path, make in KEPT.items()
                 if not path.exists() or path.read_text(encoding="utf-8") != make(data_dir)]
        if stale:
            sys.exit(f"not what {data_dir} makes: {', '.join(stale)} (unicode_tables.py update)")
        print(f"unicode_tables.py: the kept tables and cases are what {data_dir} makes")


if __name__ == "__main__":
    main()
