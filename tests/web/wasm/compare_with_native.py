#!/usr/bin/python3
"""The differential driver compiled to WebAssembly against the native one:
the same generated cases (tests/differential/check_direction.py's, with more
decimal separators), the same answer, byte for byte, for every case.

    compare_with_native.py --native build/release/tests/differential/direction_driver \\
        --wasm node build/web/tests/web/wasm/direction_driver_node.js --cases 120000
"""

import argparse
import collections
import pathlib
import random
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "differential"))
import check_direction as cases  # noqa: E402

# Beside '.' and ',': separators of other scripts and of several bytes.
MORE_SEPARATORS = ["٫".encode(), "·".encode(), b"'", b""]


def requests(count: int, seed: int) -> list[tuple[str, str]]:
    rng = random.Random(seed)
    generated = cases.generate(rng)
    made = []
    for _ in range(count):
        name, operation, args = next(generated)
        if operation == "direction" and rng.random() < 0.1:
            args = (rng.choice(MORE_SEPARATORS), args[1])
        made.append((name, cases.request_line(operation, args)))
    return made


def run(command: list[str], lines: str) -> list[str]:
    result = subprocess.run(command, input=lines, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({result.returncode}):\n{result.stderr}")
    return result.stdout.splitlines()


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--native", required=True, help="the native direction_driver")
    parser.add_argument("--wasm", required=True, nargs="+", help="node and the driver's .js")
    parser.add_argument("--cases", type=int, default=120_000)
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--show", type=int, default=10, help="differences shown at most")
    options = parser.parse_args()

    made = requests(options.cases, options.seed)
    lines = "".join(line + "\n" for _, line in made)
    try:
        native = run([options.native], lines)
        wasm = run(options.wasm, lines)
    except RuntimeError as failure:
        print(failure, file=sys.stderr)
        return 1
    if len(native) != len(made) or len(wasm) != len(made):
        print(f"{len(made)} cases, {len(native)} native and {len(wasm)} WebAssembly results",
              file=sys.stderr)
        return 1

    outcomes = collections.Counter()
    differences = 0
    for (name, line), expected, got in zip(made, native, wasm):
        outcomes[f"{line.split(' ')[0]}: {expected.split(' ')[0]}"] += 1
        if got != expected:
            differences += 1
            if differences <= options.show:
                print(f"DIFFERENCE ({name}): {line}\n"
                      f"  native:      {cases.decode_result(expected)}\n"
                      f"  WebAssembly: {cases.decode_result(got)}")
    print("outcomes: " + ", ".join(f"{k} {n}" for k, n in sorted(outcomes.items())))
    print(f"{len(made) - differences} the same, {differences} different")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
