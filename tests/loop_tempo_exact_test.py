#!/usr/bin/python3
"""A loop's tempo against an exact computation of its own: Python's
fractions, whose conversion to a float rounds once, to the nearest, ties to
even. The loops are random ones (seconds with many digits and exponents,
samples at rates, beats and bars, counts beyond 64 bits) and loops whose
tempo lies exactly halfway between two doubles; the native build of the
page's binding (BINDING_DRIVER) answers them all in one run.

    loop_tempo_exact_test.py BINDING_DRIVER
"""
import random
import subprocess
import sys
from fractions import Fraction

DRIVER = sys.argv[1]
rng = random.Random(38)


def digits(count):
    return "".join(rng.choice("0123456789") for _ in range(count))


def seconds_text():
    """A positive length in seconds as typed: a point or a comma, maybe an exponent."""
    whole, fraction = digits(rng.randint(0, 12)), digits(rng.randint(0, 25))
    if not whole and not fraction:
        whole = "7"
    text = whole + ("." + fraction if fraction or rng.random() < 0.2 else "")
    if rng.random() < 0.3:
        text += f"e{rng.choice(['', '+', '-'])}{rng.randint(0, 340)}"
    if rng.random() < 0.3:
        text = text.replace(".", ",")
    return text


def count_text(most_digits):
    return str(rng.randint(1, 10 ** rng.randint(1, most_digits)))


def exact_seconds(text):
    """The text as the exact fraction it stands for."""
    mantissa, _, exponent = text.replace(",", ".").partition("e")
    whole, _, fraction = mantissa.partition(".")
    value = Fraction(int((whole + fraction) or "0"), 10 ** len(fraction))
    return value * Fraction(10) ** int(exponent or "0")


def random_loop():
    """A loop's six fields, and its tempo as a fraction (None for a length of zero)."""
    if rng.random() < 0.5:
        length, unit, rate = seconds_text(), "seconds", ""
        seconds = exact_seconds(length)
        per_second = None if seconds == 0 else 1 / seconds
    else:
        length, unit = count_text(25), "samples"
        rate = rng.choice(["44100", "48000", "88200", "96000", "22050", "8000", "11025", count_text(15)])
        per_second = Fraction(int(rate), int(length))
    if rng.random() < 0.5:
        beats, beats_unit, per_bar = count_text(rng.choice([2, 3, 30])), "beats", ""
        count = int(beats)
    else:
        beats, beats_unit, per_bar = count_text(2), "bars", rng.choice(["3", "4", "5", "6", "7", count_text(20)])
        count = int(beats) * int(per_bar)
    tempo = None if per_second is None else 60 * count * per_second
    return (length, unit, rate, beats, beats_unit, per_bar), tempo


def halfway_loop():
    """A loop whose tempo, 60 × rate / 2^k for an odd 15 × rate of 54 bits, lies
    exactly halfway between two doubles."""
    low, high = -(-(2 ** 53) // 15), (2 ** 54 - 1) // 15
    rate = rng.randrange(low | 1, high, 2)
    samples = 2 ** rng.randint(0, 80)
    return (str(samples), "samples", str(rate), "1", "beats", ""), Fraction(60 * rate, samples)


def nearest(tempo):
    """The double a tempo rounds to once; None beyond the doubles."""
    try:
        value = float(tempo)
    except OverflowError:
        return None
    return value if value != 0.0 else None


def naive(fields):
    """The same loop in doubles, each operation rounded on its own."""
    length, unit, rate, beats, beats_unit, per_bar = fields
    count = float(beats) * (float(per_bar) if beats_unit == "bars" else 1.0)
    seconds = float(length.replace(",", ".")) / float(rate) if unit == "samples" else float(length.replace(",", "."))
    try:
        return 60.0 * count / seconds
    except (ZeroDivisionError, OverflowError):
        return None


def main():
    loops = [random_loop() for _ in range(6000)] + [halfway_loop() for _ in range(2000)]
    request = "".join("loop\0" + "\0".join(fields) + "\0" for fields, _ in loops)
    run = subprocess.run([DRIVER], input=request.encode(), capture_output=True, check=True)
    answers = run.stdout.decode().split("\0")
    failures = []
    naive_differs = 0
    for index, (fields, tempo) in enumerate(loops):
        found, message, _, shown, last, _ = answers[6 * index:6 * index + 6]
        expected = nearest(tempo) if tempo is not None else None
        if expected is None:
            wanted_message = "invalid_loop_seconds" if tempo is None else "loop_out_of_range"
            if (found, message) != ("0", wanted_message):
                failures.append(f"{fields}: {found} {message}, not {wanted_message}")
            continue
        if found != "1" or float(last) != expected:
            failures.append(f"{fields}: {found} {message} {last}, not {expected!r}")
        naive_differs += naive(fields) != expected
    for failure in failures[:10]:
        print(failure)
    if failures:
        sys.exit(f"{len(failures)} of {len(loops)} loops differ from their exact tempo")
    # The cases can tell one rounding from several: the doubles' own arithmetic misses some.
    if naive_differs < 100:
        sys.exit(f"only {naive_differs} loops where arithmetic in doubles is off: the cases are too easy")
    print(f"{len(loops)} loops, each its exact tempo rounded once; arithmetic in doubles is off on {naive_differs}")


main()
