#!/usr/bin/python3
"""Differential test: the program's computations (through direction_driver)
against the independent model in tools/direction_model.py, on cases generated
from a fixed seed. Fails, showing the case, on any difference, and naming the
path, when a rare path below is reached less often than it must be.

    check_direction.py --driver build/release/tests/differential/direction_driver
    check_direction.py --driver ... --cases 1000000 --seed 7

Most cases are DirectionText calls: what typing reaches (up to seven
characters), and what it rarely reaches but the rounding rules decide: ties
at every rounding step, very short vectors, components that round to zero from
below, the overflow edge of every step, and ',' as the separator. The rest
test the conversions one by one, including counts beyond 2^53.
"""

import argparse
import collections
import math
import pathlib
import random
import struct
import subprocess
import sys
import time
from fractions import Fraction

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import direction_model as model  # noqa: E402

INT64_MIN, INT64_MAX = model.INT64_MIN, model.INT64_MAX
PER_UNIT = model.COUNTS_PER_UNIT
# The largest difference whose square is still in range, in counts.
LARGEST_SQUARABLE = math.isqrt(INT64_MAX * PER_UNIT)


# -- Encoding for the driver ------------------------------------------------------


def text_field(text: bytes) -> str:
    return "x" + text.hex()


def double_field(value: float) -> str:
    return struct.pack(">d", value).hex()


def run_model(operation: str, args: tuple, seen: set) -> str:
    try:
        if operation == "direction":
            separator, texts = args
            return "text " + text_field(model.direction_text(list(texts), separator, seen))
        if operation == "number":
            return "double " + double_field(model.number_from_text(args[0]))
        if operation == "currency":
            return f"count {model.currency_from_double(args[0])}"
        if operation == "double":
            return "double " + double_field(model.double_from_currency(args[0]))
        if operation == "add":
            return f"count {model.currency_add(*args)}"
        if operation == "subtract":
            return f"count {model.currency_subtract(*args)}"
        if operation == "integer":
            return f"integer {model.integer_from_double(args[0])}"
        if operation == "text":
            return "text " + text_field(model.text_from_currency(*args))
    except model.Overflow:
        return "Overflow"
    except model.DivisionByZero:
        return "DivisionByZero"
    raise ValueError(operation)


def request_line(operation: str, args: tuple) -> str:
    if operation == "direction":
        separator, texts = args
        return " ".join(["direction", text_field(separator)] + [text_field(t) for t in texts])
    if operation == "number":
        return "number " + text_field(args[0])
    if operation in ("currency", "integer"):
        return f"{operation} {double_field(args[0])}"
    if operation == "text":
        return f"text {args[0]} {text_field(args[1])}"
    return " ".join([operation] + [str(a) for a in args])


def normalise(result: str) -> str:
    # A zero's sign is lost in the next step (the count 0), so either is right.
    return "double 0000000000000000" if result == "double 8000000000000000" else result


def describe(operation: str, args: tuple) -> str:
    if operation == "direction":
        separator, texts = args
        a, b = texts[:3], texts[3:]
        return f"DirectionText(A={list(a)}, B={list(b)}, separator={separator!r})"
    if operation in ("currency", "integer"):
        return f"{operation}({args[0]!r} = {args[0].hex()})"
    return f"{operation}{args!r}"


def decode_result(result: str) -> str:
    kind, _, value = result.partition(" ")
    if kind in ("text", "unexpected") and value.startswith("x"):
        return f"{kind} {bytes.fromhex(value[1:])!r}"
    if kind == "double":
        return f"double {struct.unpack('>d', bytes.fromhex(value))[0]!r}"
    return result


# -- Building blocks for cases ------------------------------------------------------


def count_text(count: int, rng: random.Random) -> bytes:
    """A decimal text whose value is exactly count ten-thousandths."""
    whole, fraction = divmod(abs(count), PER_UNIT)
    digits = f"{fraction:04d}"
    if rng.random() < 0.5:
        digits = digits.rstrip("0")
    text = ("-" if count < 0 else "") + str(whole) + ("." + digits if digits else "")
    return text.encode()


def square_count(count: int) -> int:
    value = model.double_from_currency(count)
    return model.currency_from_double(value * value)


# Every square count up to 2,500 comes from some difference below 0.5.
SMALL_SQUARE_ROOTS: dict[int, int] = {}
for _count in range(5001):
    SMALL_SQUARE_ROOTS.setdefault(square_count(_count), _count)


def differences_with_sum(total: int, rng: random.Random) -> list[int] | None:
    """Three difference counts whose rounded squares add up to `total`."""
    margin = rng.randint(0, min(total, 10**9))
    x = math.isqrt((total - margin) * PER_UNIT)
    try:
        while x > 0 and square_count(x) > total:
            x -= 1
        rest = total - square_count(x)
        y = math.isqrt(max(rest - 1500, 0) * PER_UNIT)
        while y > 0 and square_count(y) > rest:
            y -= 1
        z = SMALL_SQUARE_ROOTS.get(rest - square_count(y))
    except model.Overflow:
        return None
    return None if z is None else [x, y, z]


def with_signs_and_order(differences: list[int], rng: random.Random) -> list[int]:
    differences = [d if rng.random() < 0.5 else -d for d in differences]
    rng.shuffle(differences)
    return differences


def points_for(differences: list[int], rng: random.Random) -> list[bytes]:
    """Coordinate texts for A and B = A + differences, A often not the origin."""
    largest = max(abs(d) for d in differences)
    spread = 0 if largest > 10**14 or rng.random() < 0.3 else rng.choice([10**4, 10**8, 10**12])
    a = [rng.randint(-spread, spread) for _ in differences]
    b = [ai + d for ai, d in zip(a, differences)]
    return [count_text(c, rng) for c in a + b]


def neighbours(value: float, steps: int) -> list[float]:
    result = [value]
    up = down = value
    for _ in range(steps):
        up, down = math.nextafter(up, math.inf), math.nextafter(down, -math.inf)
        result += [up, down]
    return result


def float_text(value: float, rng: random.Random) -> bytes:
    """A text that reads back as exactly `value`."""
    text = repr(value) if rng.random() < 0.5 else f"{value:.17e}"
    return text.replace("inf", "1e999").encode()


# -- Typed coordinates ---------------------------------------------------------------

JUNK = "abcxyzE.,-+ eE\t/"
TYPED_ALPHABET = "0123456789" * 3 + "-+.,eE abc\t"


def typed_number(rng: random.Random) -> str:
    sign = rng.choice(["", "", "", "-", "-", "+"])
    digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(0, 7)))
    if rng.random() < 0.2:
        digits = digits.lstrip("0") or "0"
    if rng.random() < 0.5:
        point = rng.randint(0, len(digits))
        digits = digits[:point] + "." + digits[point:]
    text = sign + digits
    if rng.random() < 0.1:
        text += rng.choice(["e", "E"]) + rng.choice(["", "", "-", "+"]) + str(rng.randint(0, 20))
    return text


def typed_text(rng: random.Random) -> bytes:
    kind = rng.random()
    if kind < 0.6:
        text = typed_number(rng)
    elif kind < 0.75:
        text = typed_number(rng) + "".join(rng.choice(JUNK) for _ in range(rng.randint(1, 4)))
    elif kind < 0.85:
        text = rng.choice([" ", "  ", "\t", "\n"]) + typed_number(rng)
    elif kind < 0.95:
        text = "".join(rng.choice(TYPED_ALPHABET) for _ in range(rng.randint(0, 7)))
    else:
        text = rng.choice(["", "0", "-", "+", ".", "-.", "e5", "abc", "0,5", "1e15", "9e14"])
    return text[:7].encode()


def any_text(rng: random.Random) -> bytes:
    """Beyond typing: longer texts, control characters, non-ASCII bytes."""
    length = rng.randint(0, 30)
    if rng.random() < 0.5:
        return bytes(rng.randrange(256) for _ in range(length))
    return "".join(rng.choice("0123456789.eE+- \t\n\r\x00,") for _ in range(length)).encode()


# -- Direction cases -----------------------------------------------------------------


def case_typed(rng):
    return [typed_text(rng) for _ in range(6)]


def case_any_text(rng):
    return [any_text(rng) if rng.random() < 0.5 else typed_text(rng) for _ in range(6)]


def case_short_vector(rng):
    # Down to and below the band where every square, and so the length, is 0.
    limit = rng.choice([70, 71, 122, 200, 1000])
    return points_for([rng.randint(-limit, limit) for _ in range(3)], rng)


def case_zero_from_below(rng):
    # A small negative component beside large ones: q * 100 in [-0.5, 0).
    large = rng.randint(10**3, 10**11)
    small = -rng.randint(1, max(1, large // 200))
    differences = [small, rng.choice([large, -large]), rng.randint(-large, large)]
    rng.shuffle(differences)
    return points_for(differences, rng)


def case_coordinate_tie(rng):
    # A fifth decimal of 5: the double times 10,000 is a tie or just beside one.
    # Beside a short vector, one count either way changes the digits shown.
    def tie_text(count):
        text = f"{abs(count) // PER_UNIT}.{abs(count) % PER_UNIT:04d}5" + "0" * rng.randint(0, 2)
        return ("-" if count < 0 else "").encode() + text.encode()

    short = rng.random() < 0.7
    a = [rng.randint(-200, 200) if short else rng.randint(-(10**10), 10**10) for _ in range(3)]
    b = [c + rng.randint(-150, 150) if short else rng.randint(-(10**10), 10**10) for c in a]
    texts = [count_text(c, rng) for c in a + b]
    for index in rng.sample(range(6), rng.randint(1, 3)):
        texts[index] = tie_text((a + b)[index])
    return texts


def case_square_tie(rng):
    # d * d * 10,000 lands on a half where its spacing is 1/2 or finer.
    for _ in range(200):
        d = rng.randint(10**4, 7 * 10**9)
        value = model.double_from_currency(d)
        product = value * value * float(PER_UNIT)
        if product - math.floor(product) == 0.5:
            others = [rng.randint(0, 10**9), rng.randint(0, 10**5)]
            return points_for(with_signs_and_order([d] + others, rng), rng)
    return None


def length_tie_total(rng):
    # Length counts k + 1/2: the sum that is nearest to its square.
    length = rng.choice([rng.randint(10, 10**6), rng.randint(10**6, 30370004 * 10**4)])
    exact = Fraction(2 * length + 1, 2) ** 2 / PER_UNIT
    return min(round(exact) + rng.choice([-1, 0, 0, 0, 1]), INT64_MAX)


def case_length_tie(rng):
    for _ in range(20):
        differences = differences_with_sum(length_tie_total(rng), rng)
        if differences:
            return points_for(with_signs_and_order(differences, rng), rng)
    return None


def case_deciding_length_tie(rng):
    """A length that is a tie between k and k + 1 counts, and a component
    whose hundredths differ between the two: only the right rounding of the
    length shows the right digits."""
    for _ in range(50):
        k = rng.randint(6 * 10**10, 3 * 10**11)
        total = round(Fraction(2 * k + 1, 2) ** 2 / PER_UNIT)
        # 100 d = j k + r with r just above k / 2: d / k is above a half-hundredth
        # and d / (k + 1) below it.
        g = math.gcd(100, k)
        r = (k // 2 // g + 1 + rng.randint(0, 2)) * g
        d = (r // g) * pow(100 // g, -1, k // g) % (k // g)
        if 100 * d // k < 10:
            continue
        rest = total - square_count(d)
        if rest < 0:
            continue
        # The other two fill up the rest as closely as their rounded squares allow.
        y = math.isqrt(rest * PER_UNIT)
        while y > 0 and square_count(y) > rest:
            y -= 1
        z = math.isqrt((rest - square_count(y)) * PER_UNIT)
        differences = with_signs_and_order([d, y, z], rng)
        seen = set()
        try:
            model.direction_text(points_for(differences, rng), b".", seen)
        except model.Overflow:
            continue
        if "length tie" in seen:
            return points_for(differences, rng)
    return None


def hundredths_for_sum(d: int, total: int) -> int:
    length = model.currency_from_double(math.sqrt(model.double_from_currency(total)))
    quotient = model.double_from_currency(d) / model.double_from_currency(length)
    return model.integer_from_double(quotient * 100.0)


def deciding_square_tie(rng):
    """Differences (d, y, z) where y's square is a tie, and rounding it down or
    up changes the sum, the length and so d's hundredths. The sum must stay
    below 2^53 counts, where one count still shows in its double."""
    for _ in range(4000):
        y = rng.randint(12 * 10**8, 67 * 10**8)
        value = model.double_from_currency(y)
        product = value * value * float(PER_UNIT)
        if product - math.floor(product) != 0.5:
            continue
        below = math.floor(product)
        # A length k with d / k just above j + 1/2 hundredths, y the rest of it.
        j = rng.randint(40, 98)
        share = 1 - Fraction(2 * j + 1, 200) ** 2
        k = math.isqrt(math.floor(below * PER_UNIT / share))
        s_low = math.floor(Fraction(2 * k + 1, 2) ** 2 / PER_UNIT)
        d = (2 * j + 1) * k // 200 + 1
        z = SMALL_SQUARE_ROOTS.get(s_low - square_count(d) - below)
        if z is None:
            continue
        total = square_count(d) + below + square_count(z)
        try:
            if hundredths_for_sum(d, total) != hundredths_for_sum(d, total + 1):
                return [d, y, z]
        except (model.Overflow, model.DivisionByZero):
            continue
    return None


_square_ties: list = []


def case_deciding_square_tie(rng):
    # Found by a search, so a few are found once and then reused.
    if len(_square_ties) < 8:
        found = deciding_square_tie(rng)
        if found:
            _square_ties.append(found)
    if not _square_ties:
        return None
    d, y, z = rng.choice(_square_ties)
    sign = rng.choice([1, -1])
    # The deciding component first; the others anywhere after it.
    others = [rng.choice([y, -y]), rng.choice([z, -z])]
    rng.shuffle(others)
    return points_for([sign * d] + others, rng)


def case_hundredths_tie(rng):
    # d / length = m / 8 (m odd) gives q * 100 = 12.5 m, a tie.
    for _ in range(20):
        eighth = rng.choice([rng.randint(1, 2000), rng.randint(1, 10**9)])
        length = 8 * eighth
        d = rng.choice([1, 3, 5, 7]) * eighth
        # The sums whose root rounds to `length`; a second difference fills up to one.
        low = -(-(length * length - length) // PER_UNIT)
        high = (length * length + length) // PER_UNIT - 1
        need = low - square_count(d)
        if need < 0 or low > high:
            continue
        x = math.isqrt(need * PER_UNIT)
        while square_count(x) < need:
            x += 1
        if square_count(d) + square_count(x) <= high:
            return points_for(with_signs_and_order([d, x, 0], rng), rng)
    return None


def case_coordinate_overflow(rng):
    # A coordinate at the edge of the fixed-point range, or of the double range.
    edge = rng.choice([INT64_MAX / PER_UNIT, INT64_MIN / PER_UNIT, 1.7976931348623157e308])
    value = rng.choice(neighbours(edge, 4))
    texts = [typed_text(rng) for _ in range(6)]
    texts[rng.randrange(6)] = float_text(value, rng)
    return texts


def case_difference_overflow(rng):
    # B - A at the edge of the range: A's count read back, B placed beside it.
    axis = rng.randrange(3)
    sign = rng.choice([1, -1])
    a = -sign * rng.randint(0, INT64_MAX // 2) / PER_UNIT
    a_count = model.currency_from_double(a)
    target = (INT64_MAX if sign > 0 else INT64_MIN) + a_count
    b = rng.choice(neighbours(target / PER_UNIT, 3))
    texts = [typed_text(rng) for _ in range(6)]
    texts[axis], texts[axis + 3] = float_text(a, rng), float_text(b, rng)
    return texts


def case_square_overflow(rng):
    d = LARGEST_SQUARABLE + rng.randint(-3, 3)
    others = [rng.randint(0, 10**6) for _ in range(2)]
    return points_for(with_signs_and_order([d] + others, rng), rng)


def case_sum_overflow(rng):
    total = INT64_MAX + rng.randint(-3000, 3000)
    if total > INT64_MAX:
        # Squares that each fit but add up to one beyond the range.
        third = math.isqrt((total // 3) * PER_UNIT)
        return points_for(with_signs_and_order([third + rng.randint(0, 5)] * 3, rng), rng)
    differences = differences_with_sum(total, rng)
    return points_for(with_signs_and_order(differences, rng), rng) if differences else None


def case_large_typed(rng):
    # The largest differences seven characters allow, give or take.
    def text(high):
        return str(rng.choice([high, high - rng.randint(0, 10**5)])).encode()

    return [text(999999) if rng.random() < 0.5 else b"-" + text(999999) for _ in range(3)] + [
        text(9999999) for _ in range(3)
    ]


# Generators that search for their cases give None when a search fails; the
# case is then typed input, counted under its own name.
DIRECTION_CASES = [
    (case_typed, 40),
    (case_any_text, 6),
    (case_short_vector, 10),
    (case_zero_from_below, 5),
    (case_coordinate_tie, 4),
    (case_square_tie, 4),
    (case_length_tie, 3),
    (case_deciding_length_tie, 3),
    (case_deciding_square_tie, 2),
    (case_hundredths_tie, 6),
    (case_coordinate_overflow, 2),
    (case_difference_overflow, 2),
    (case_square_overflow, 2),
    (case_sum_overflow, 2),
    (case_large_typed, 2),
]


# -- Cases for the single conversions ---------------------------------------------------


def random_double(rng):
    kind = rng.random()
    if kind < 0.3:
        return struct.unpack(">d", rng.randbytes(8))[0]
    if kind < 0.6:
        # Just beside a tie after scaling by 10,000.
        tie = (rng.randint(-(10**12), 10**12) + 0.5) / PER_UNIT
        return rng.choice(neighbours(tie, 2))
    if kind < 0.8:
        edge = rng.choice([INT64_MAX / PER_UNIT, INT64_MIN / PER_UNIT, 0.0, 5e-324])
        return rng.choice(neighbours(edge, 3))
    return rng.choice([math.inf, -math.inf, math.nan, -0.0, 0.5e-4, 1.5e-4, 2.5e-4])


def case_number(rng):
    kind = rng.random()
    if kind < 0.4:
        return (typed_text(rng),)
    if kind < 0.6:
        return (any_text(rng),)
    if kind < 0.8:
        # Around the ends of the double range: overflow, subnormals, underflow.
        edge = rng.choice([1.7976931348623157e308, 2.2250738585072014e-308, 5e-324, 1e-323])
        digits = rng.choice(["1.7976931348623158079372897140530341507993", "2.4703282292062327",
                             "2.4703282292062328", "7.4109846876186982"])
        texts = [float_text(rng.choice(neighbours(edge, 2)), rng),
                 f"{digits}e{rng.choice([308, -324, -323])}".encode()]
        return (rng.choice(["", "-", " "]).encode() + rng.choice(texts),)
    if kind < 0.85:
        return (rng.choice([b"0e999", b"-0e99999999999999999999", b"0.000e-400", b"00000.0000e5",
                            b"1e-99999999999999999999", b".0e", b"5.e3", b"-.5E-1"]),)
    # Long digit strings, ties between doubles, huge exponents.
    whole = str(rng.choice([2**53 + 1, 2**54 + 2, rng.randint(0, 10**20)]))
    tail = "0" * rng.randint(0, 40) + rng.choice(["", "1", "5"])
    exponent = rng.choice(["", f"e{rng.randint(-400, 400)}", f"e{rng.randint(-10**6, 10**6)}"])
    return (f"{whole}.{tail}{exponent}".encode(),)


def case_currency(rng):
    return (random_double(rng),)


def case_double(rng):
    kind = rng.random()
    if kind < 0.4:
        # Ties between two doubles exist only in [2^49, 2^50) units: 625 times an odd count.
        count = 625 * (2 * rng.randint(2**49 * 8, INT64_MAX // 1250 - 1) + 1)
        count = min(count + rng.choice([-1, 0, 0, 1]), INT64_MAX)
    elif kind < 0.8:
        count = rng.randint(2**53, INT64_MAX)
    else:
        count = rng.choice([rng.randint(-(2**53), 2**53), INT64_MAX, INT64_MIN, 2**53 + 1])
    return (count if rng.random() < 0.5 else min(-count, INT64_MAX),)


def case_add(rng):
    def count():
        return rng.choice([rng.randint(INT64_MIN, INT64_MAX), INT64_MAX - rng.randint(0, 3),
                           INT64_MIN + rng.randint(0, 3), rng.randint(-3, 3)])

    return (count(), count())


def case_integer(rng):
    edge = rng.choice([32767.5, 32768.5, -32768.5, -32769.5, rng.randint(-40000, 40000) + 0.5])
    value = rng.choice(neighbours(edge, 2) + [random_double(rng)])
    return (value,)


def case_text(rng):
    count = rng.choice([rng.randint(INT64_MIN, INT64_MAX), rng.randint(-(10**6), 10**6),
                        INT64_MIN, INT64_MAX, 0, rng.randint(-99, 99) * 100])
    return (count, rng.choice([b".", b","]))


OPERATION_CASES = [
    ("number", case_number, 6),
    ("currency", case_currency, 2),
    ("double", case_double, 2),
    ("add", case_add, 1),
    ("subtract", case_add, 1),
    ("integer", case_integer, 1),
    ("text", case_text, 1),
]


def generate(rng: random.Random):
    """Endless (name, operation, args)."""
    kinds = [(f.__name__[5:], "direction", f, w) for f, w in DIRECTION_CASES]
    kinds += [(name, name, f, w) for name, f, w in OPERATION_CASES]
    weights = [k[3] for k in kinds]
    while True:
        name, operation, make, _ = rng.choices(kinds, weights)[0]
        args = make(rng)
        if args is None:
            name, args = f"typed (fallback from {name})", case_typed(rng)
        if operation == "direction":
            args = (b"," if rng.random() < 0.3 else b".", tuple(args))
        yield name, operation, args


# -- Coverage ------------------------------------------------------------------------------


def overflow_step(texts: tuple) -> str:
    """The step of a direction that overflowed; the model only says that one did."""
    try:
        counts = [model.currency_from_double(model.number_from_text(t)) for t in texts]
    except model.Overflow:
        return "coordinate"
    try:
        differences = [model.currency_subtract(b, a) for a, b in zip(counts[:3], counts[3:])]
    except model.Overflow:
        return "difference"
    try:
        squares = [square_count(d) for d in differences]
    except model.Overflow:
        return "square"
    try:
        model.currency_add(model.currency_add(squares[0], squares[1]), squares[2])
    except model.Overflow:
        return "sum"
    return "hundredths"


def reached(operation: str, args: tuple, expected: str, seen: set) -> set:
    """The rare paths a case went through: the model's rare roundings, and
    what its outcome shows."""
    paths = set(seen)
    if operation == "direction":
        if expected == "Overflow":
            paths.add(f"{overflow_step(args[1])} overflow")
        elif expected == "DivisionByZero":
            paths.add("division by zero")
        elif args[0] == b"," and b"," in bytes.fromhex(expected.partition(" ")[2][1:]):
            paths.add("',' separator")
    elif operation == "double" and abs(args[0]) > 2**53:
        paths.add("count beyond 2^53 as double")
    return paths


# The rare paths this test is for, and the fewest cases per 100,000 that must
# reach each: about two thirds of what the fixed seed gives (another seed
# differs by a few percent), so that a generator or search that stops finding
# its cases, or a model that stops reaching a path, fails the run. Shorter
# runs than COVERAGE_FROM_CASES are too few to tell.
REQUIRED_PATHS = {
    "coordinate tie": 2700,
    "square tie": 5200,
    "length tie": 3000,
    "hundredths tie": 3300,
    "zero from below": 17000,
    "component beyond 1": 550,
    "division by zero": 2900,
    "coordinate overflow": 2900,
    "difference overflow": 700,
    "square overflow": 3400,
    "sum overflow": 650,
    "difference beyond 2^53": 1850,
    "sum beyond 2^53": 13000,
    "count beyond 2^53 as double": 1150,
    "',' separator": 11000,
}
# The generators that search for their cases, and the fewest they must find.
REQUIRED_KINDS = {
    "square_tie": 2500,
    "length_tie": 1850,
    "deciding_length_tie": 1850,
    "deciding_square_tie": 1200,
    "hundredths_tie": 3600,
}
COVERAGE_FROM_CASES = 10_000


def coverage_failures(cases: int, kinds: collections.Counter,
                      paths: collections.Counter) -> list[str]:
    if cases < COVERAGE_FROM_CASES:
        return []
    failures = []
    for required, counted, what in ((REQUIRED_PATHS, paths, "reached"),
                                    (REQUIRED_KINDS, kinds, "found by its search")):
        for name, per_100k in required.items():
            needed = per_100k * cases // 100_000
            if counted[name] < needed:
                failures.append(f"COVERAGE: {name} {what} in {counted[name]} cases, "
                                f"fewer than the {needed} required for {cases} cases")
    return failures


# -- Running -----------------------------------------------------------------------------


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--driver", required=True, help="the direction_driver executable")
    parser.add_argument("--cases", type=int, default=200_000)
    parser.add_argument("--seed", type=int, default=1_03)
    parser.add_argument("--batch", type=int, default=20_000)
    parser.add_argument("--show", type=int, default=10, help="differences shown at most")
    options = parser.parse_args()

    started = time.monotonic()
    rng = random.Random(options.seed)
    cases = generate(rng)
    kinds = collections.Counter()
    outcomes = collections.Counter()
    paths = collections.Counter()
    differences = 0
    done = 0
    while done < options.cases:
        batch = []
        for _ in range(min(options.batch, options.cases - done)):
            name, operation, args = next(cases)
            seen: set = set()
            expected = normalise(run_model(operation, args, seen))
            batch.append((name, operation, args, expected))
            kinds[name] += 1
            outcomes[f"{operation}: {expected.split(' ')[0]}"] += 1
            paths.update(reached(operation, args, expected, seen))
        requests = "".join(request_line(op, args) + "\n" for _, op, args, _ in batch)
        run = subprocess.run([options.driver], input=requests, capture_output=True, text=True)
        if run.returncode != 0:
            print(f"direction_driver failed ({run.returncode}):\n{run.stderr}", file=sys.stderr)
            return 1
        results = run.stdout.splitlines()
        if len(results) != len(batch):
            print(f"direction_driver gave {len(results)} results for {len(batch)} cases",
                  file=sys.stderr)
            return 1
        for (name, operation, args, expected), got in zip(batch, results):
            if normalise(got) != expected:
                differences += 1
                if differences <= options.show:
                    print(f"DIFFERENCE in case #{done + 1} ({name}): {describe(operation, args)}\n"
                          f"  model:   {decode_result(expected)}\n"
                          f"  program: {decode_result(got)}\n"
                          f"  request: {request_line(operation, args)}")
            done += 1

    print(f"seed {options.seed}: {done} cases in {time.monotonic() - started:.1f} s")
    print("  kinds:     " + ", ".join(f"{k} {n}" for k, n in sorted(kinds.items())))
    print("  outcomes:  " + ", ".join(f"{k} {n}" for k, n in sorted(outcomes.items())))
    print("  reached:   " + ", ".join(f"{k} {n}" for k, n in sorted(paths.items())))
    print(f"{done - differences} passed, {differences} failed")
    failures = coverage_failures(done, kinds, paths)
    for failure in failures:
        print(failure)
    if done < COVERAGE_FROM_CASES:
        print(f"coverage not checked: fewer than {COVERAGE_FROM_CASES} cases")
    return 1 if differences or failures else 0


if __name__ == "__main__":
    sys.exit(main())
