#!/usr/bin/python3
"""A second, independent implementation of the direction calculation.

Written straight from the program's rules, for the differential test: every
rounding that must be exact or nearest is done on rationals (fractions), and
only the steps the program does in double precision use Python floats, whose
+, -, *, / and math.sqrt are correctly rounded IEEE 754 operations.

Texts are bytes: a coordinate box can hold any characters, and only ASCII ones
can be part of a number.
"""

import math
import sys
from fractions import Fraction

COUNTS_PER_UNIT = 10_000
INT64_MIN, INT64_MAX = -(2**63), 2**63 - 1
INT16_MIN, INT16_MAX = -(2**15), 2**15 - 1
ZERO_VECTOR_TEXT = b"(0/0/0)"


class Overflow(Exception):
    pass


class DivisionByZero(Exception):
    pass


def nearest_double(value: Fraction) -> float:
    """The double nearest to an exact rational, ties to the even significand;
    inf when the value rounds beyond the largest finite double."""
    if value == 0:
        return 0.0
    magnitude = abs(value)
    # The binade: 2**exponent <= magnitude < 2**(exponent + 1).
    exponent = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    if magnitude < Fraction(2) ** exponent:
        exponent -= 1
    elif magnitude >= Fraction(2) ** (exponent + 1):
        exponent += 1
    # Below the normal range the spacing stays that of the smallest normals.
    exponent = max(exponent, -1022)
    scale = 52 - exponent
    significand = round(magnitude * Fraction(2) ** scale)  # Fraction rounds ties to even
    try:
        result = math.ldexp(significand, -scale)  # exact: significand <= 2**53
    except OverflowError:
        result = math.inf
    return -result if value < 0 else result


def round_half_even(value: float) -> int:
    return round(Fraction(value))  # exact; Fraction.__round__ takes ties to even


# -- Number reading -------------------------------------------------------------

BLANKS = b" \t\n"
DIGITS = b"0123456789"


def number_prefix(text: bytes) -> str | None:
    """The number-shaped prefix after leading blanks, or None when it holds no
    digit: [sign] digits with at most one '.', then [e|E [sign] digits]."""
    pos = 0
    while pos < len(text) and text[pos] in BLANKS:
        pos += 1
    start = pos
    if pos < len(text) and text[pos] in b"+-":
        pos += 1
    has_digit = False
    has_point = False
    while pos < len(text):
        char = text[pos]
        if char in DIGITS:
            has_digit = True
        elif char == ord(".") and not has_point:
            has_point = True
        else:
            break
        pos += 1
    if not has_digit:
        return None
    end = pos
    if pos < len(text) and text[pos] in b"eE":
        pos += 1
        if pos < len(text) and text[pos] in b"+-":
            pos += 1
        exponent_digits = pos
        while pos < len(text) and text[pos] in DIGITS:
            pos += 1
        if pos > exponent_digits:
            end = pos
    return text[start:end].decode("ascii")


def number_from_text(text: bytes) -> float:
    prefix = number_prefix(text)
    if prefix is None:
        return 0.0
    # float() of a decimal text is the correctly rounded double (inf beyond the range).
    value = float(prefix)
    if math.isinf(value):
        raise Overflow
    return value


# -- Fixed point ------------------------------------------------------------------


def checked_count(count: int) -> int:
    if not INT64_MIN <= count <= INT64_MAX:
        raise Overflow
    return count


def currency_from_double(value: float) -> int:
    """The count of ten-thousandths."""
    scaled = value * float(COUNTS_PER_UNIT)  # in double precision
    if not math.isfinite(scaled):
        raise Overflow
    return checked_count(round_half_even(scaled))


def double_from_currency(count: int) -> float:
    return nearest_double(Fraction(count, COUNTS_PER_UNIT))


def currency_add(lhs: int, rhs: int) -> int:
    return checked_count(lhs + rhs)


def currency_subtract(lhs: int, rhs: int) -> int:
    return checked_count(lhs - rhs)


def integer_from_double(value: float) -> int:
    if not math.isfinite(value):
        raise Overflow
    rounded = round_half_even(value)
    if not INT16_MIN <= rounded <= INT16_MAX:
        raise Overflow
    return rounded


def text_from_currency(count: int, separator: bytes = b".") -> bytes:
    whole, fraction = divmod(abs(count), COUNTS_PER_UNIT)
    text = (b"-" if count < 0 else b"") + str(whole).encode("ascii")
    if fraction:
        text += separator + f"{fraction:04d}".rstrip("0").encode("ascii")
    return text


# -- The direction ----------------------------------------------------------------


def _is_half(value: float) -> bool:
    return math.isfinite(value) and value - math.floor(value) == 0.5


def direction_text(texts: list[bytes], separator: bytes = b".", seen: set | None = None) -> bytes:
    """texts: A's X, Y, Z, then B's X, Y, Z. `seen`, when given, collects the
    names of the rare roundings the call went through, for test coverage."""
    seen = set() if seen is None else seen
    values = [number_from_text(text) for text in texts]
    if any(_is_half(v * float(COUNTS_PER_UNIT)) for v in values):
        seen.add("coordinate tie")
    counts = [currency_from_double(v) for v in values]
    point_a, point_b = counts[:3], counts[3:]
    differences = [currency_subtract(b, a) for a, b in zip(point_a, point_b)]
    if all(d == 0 for d in differences):
        return ZERO_VECTOR_TEXT
    squares = []
    for d in differences:
        value = double_from_currency(d)
        if abs(d) > 2**53:
            seen.add("difference beyond 2^53")
        if _is_half(value * value * float(COUNTS_PER_UNIT)):
            seen.add("square tie")
        squares.append(currency_from_double(value * value))
    total = currency_add(currency_add(squares[0], squares[1]), squares[2])
    if total > 2**53:
        seen.add("sum beyond 2^53")
    root = math.sqrt(double_from_currency(total))
    if _is_half(root * float(COUNTS_PER_UNIT)):
        seen.add("length tie")
    length = currency_from_double(root)
    if length == 0:
        seen.add("zero length")
    components = []
    for d in differences:
        divisor = double_from_currency(length)
        if divisor == 0.0:
            raise DivisionByZero
        quotient = double_from_currency(d) / divisor
        if _is_half(quotient * 100.0):
            seen.add("hundredths tie")
        if -0.5 <= quotient * 100.0 < 0.0:
            seen.add("zero from below")
        hundredths = integer_from_double(quotient * 100.0)
        components.append(currency_from_double(float(hundredths) / 100.0))
    if any(c > COUNTS_PER_UNIT or c < -COUNTS_PER_UNIT for c in components):
        seen.add("component beyond 1")
    return b"(" + b"/".join(text_from_currency(c, separator) for c in components) + b")"


def _self_check() -> None:
    """The rules' own examples."""
    assert number_from_text(b"") == 0 and number_from_text(b"abc") == 0
    assert number_from_text(b"e5") == 0 and number_from_text(b".") == 0
    assert number_from_text(b"  7") == 7 and number_from_text(b".5") == 0.5
    assert number_from_text(b"5.") == 5 and number_from_text(b"1E+3") == 1000
    assert number_from_text(b"1e-3") == 0.001 and number_from_text(b"-12x") == -12
    assert number_from_text(b"1.5.3") == 1.5 and number_from_text(b"1e") == 1
    assert number_from_text(b"1,5") == 1
    for text in (b"1e999", b"-1e999"):
        try:
            number_from_text(text)
            raise AssertionError(text)
        except Overflow:
            pass
    assert currency_from_double(0.71) == 7100
    assert currency_from_double(1.414213562) == 14142
    assert currency_from_double(0.00004) == 0
    assert currency_from_double(0.00015) == 1
    # In range, though the product is only the nearest double to it.
    assert abs(currency_from_double(-922337203685477.0) + 9223372036854770000) < 2048
    for value in (1e15, 922337203685477.58):
        try:
            currency_from_double(value)
            raise AssertionError(value)
        except Overflow:
            pass
    assert [integer_from_double(v) for v in (12.5, 13.5, -0.5, -70.71, 2.5, 3.5, -2.5)] == [
        12, 14, 0, -71, 2, 4, -2,
    ]
    assert text_from_currency(7100) == b"0.71" and text_from_currency(-10000) == b"-1"
    assert text_from_currency(0) == b"0" and text_from_currency(-3300) == b"-0.33"
    assert text_from_currency(12345678) == b"1234.5678"
    assert text_from_currency(7100, b",") == b"0,71"
    # nearest_double agrees with the correctly rounded integer division.
    for count in (1, 7, 2**53 + 1, 2**62 + 625 * 3, INT64_MAX, INT64_MIN, -(2**60) - 1):
        assert double_from_currency(count) == count / COUNTS_PER_UNIT
    assert nearest_double(Fraction(2**1024 - 2**970)) == math.inf
    assert nearest_double(Fraction(2**1024 - 2**970 - 1)) == 1.7976931348623157e308
    assert nearest_double(Fraction(1, 2**1075)) == 0.0
    assert nearest_double(Fraction(1, 2**1075) + Fraction(1, 2**1200)) == 5e-324
    examples = [
        ("0 0 0 3 4 0", b"(0.6/0.8/0)"),
        ("1 2 3 4 6 3", b"(0.6/0.8/0)"),
        ("0 0 0 1 1 0", b"(0.71/0.71/0)"),
        ("0 0 0 1 1 1", b"(0.58/0.58/0.58)"),
        ("0 0 0 2 -1 2", b"(0.67/-0.33/0.67)"),
        ("0 0 0 -2 0 0", b"(-1/0/0)"),
        ("100 200 300 -100 50 300", b"(-0.8/-0.6/0)"),
        ("5 5 5 5 5 5", ZERO_VECTOR_TEXT),
        ("abc 0 0 12abc 0 0", b"(1/0/0)"),
        ("0 0 0 0.00004 0 0", ZERO_VECTOR_TEXT),
        ("0 0 0 0.0122 0 0", b"(1.22/0/0)"),
        ("0 0 0 0.0071 0 0", b"(0.71/0/0)"),
        ("0 0 0 1 7.9373 0", b"(0.12/0.99/0)"),
        ("0 0 0 5 6.245 0", b"(0.62/0.78/0)"),
        ("-999999 -999999 -999999 9999999 9999999 9999999", b"(0.58/0.58/0.58)"),
    ]
    for texts, expected in examples:
        assert direction_text(texts.encode().split()) == expected, texts
    assert direction_text([b""] * 6) == ZERO_VECTOR_TEXT
    assert direction_text(b"0 0 0 3 4 0".split(), b",") == b"(0,6/0,8/0)"
    for texts, failure in [
        ("1e15 0 0 0 0 0", Overflow),
        ("-9e14 0 0 9e14 0 0", Overflow),
        ("0 0 0 30370005 0 0", Overflow),
        ("0 0 0 0.005 0 0", DivisionByZero),
    ]:
        try:
            direction_text(texts.encode().split())
            raise AssertionError(texts)
        except failure:
            pass


if __name__ == "__main__":
    if not __debug__:
        sys.exit("direction model: the self-check is made of asserts, which -O removes")
    _self_check()
    print("direction model: the rules' examples hold")
