#!/usr/bin/env python3
"""Lengths of the simplified forms against SymPy's simplify() on bench/first_year.txt.

Each line of the table is differentiated by quorvel-cli --json --simplify; the raw
result is read (with the engine's own precedence: ^ groups from the left, as the
engine writes x^3^2 for (x^3)^2) into SymPy, simplify() runs on it, and its form
is printed in the input language to be measured. Also checked for every line: the
simplified form is no longer than the raw result and equal to it at sample points.

SymPy is only a yardstick here: python3-sympy from Debian, installed when missing.

Usage: bench/simplify_vs_sympy.py [CLI] [--table FILE] [--worst N] [--jobs N]
"""
import argparse
import json
import math
import multiprocessing
import os
import re
import shutil
import subprocess
import sys


def ensure_sympy():
    try:
        import sympy  # noqa: F401
    except ImportError:
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        subprocess.run(sudo + ["apt-get", "install", "-y", "python3-sympy"], check=True)


TOKEN = re.compile(r"\s*(?:(\d+\.?\d*(?:[eE][-+]?\d+)?|\.\d+(?:[eE][-+]?\d+)?)|([A-Za-z_]\w*)|(.))")


class Parser:
    """The engine's result language: sums, products, left-grouped powers, calls."""

    def __init__(self, text, sp):
        self.sp = sp
        self.tokens = []
        for number, name, op in TOKEN.findall(text):
            if number:
                self.tokens.append(("num", number))
            elif name:
                self.tokens.append(("name", name))
            elif op.strip():
                self.tokens.append(("op", op))
        self.i = 0
        self.x = sp.Symbol("x", real=True)

    def peek(self):
        return self.tokens[self.i] if self.i < len(self.tokens) else ("end", "")

    def take(self):
        token = self.peek()
        self.i += 1
        return token

    def parse(self):
        e = self.sum()
        if self.peek()[0] != "end":
            raise ValueError("trailing input")
        return e

    def sum(self):
        negative = False
        if self.peek() == ("op", "-"):
            self.take()
            negative = True
        e = self.product()
        if negative:
            e = -e
        while self.peek() in (("op", "+"), ("op", "-")):
            op = self.take()[1]
            rhs = self.product()
            e = e + rhs if op == "+" else e - rhs
        return e

    def product(self):
        e = self.power()
        while self.peek() in (("op", "*"), ("op", "/")):
            op = self.take()[1]
            rhs = self.power()
            e = e * rhs if op == "*" else e / rhs
        return e

    def power(self):
        e = self.atom()
        while self.peek() == ("op", "^"):
            self.take()
            e = e ** self.atom()
        return e

    def atom(self):
        sp = self.sp
        kind, text = self.take()
        if kind == "num":
            return sp.Rational(text) if ("." in text or "e" in text.lower()) else sp.Integer(text)
        if kind == "op" and text == "-":
            return -self.atom()
        if kind == "op" and text == "(":
            e = self.sum()
            self.take()
            return e
        if kind == "name":
            if self.peek() == ("op", "("):
                self.take()
                arg = self.sum()
                self.take()
                return self.call(text, arg)
            if text == "x":
                return self.x
            if text == "e":
                return sp.E
            if text == "pi":
                return sp.pi
            return sp.Symbol(text, real=True)
        raise ValueError("unexpected " + text)

    def call(self, name, u):
        sp = self.sp
        table = {
            "sin": sp.sin, "cos": sp.cos, "tan": sp.tan, "cot": sp.cot, "sec": sp.sec,
            "csc": sp.csc, "ln": sp.log, "exp": sp.exp, "sqrt": sp.sqrt, "arcsin": sp.asin,
            "arccos": sp.acos, "arctan": sp.atan,
        }
        if name in table:
            return table[name](u)
        if name in ("lg", "log"):
            return sp.log(u, 10)
        if name == "arccot":
            return sp.pi / 2 - sp.atan(u)
        raise ValueError("unknown function " + name)


def written(e):
    """SymPy's form in the input language, as the simplified forms are written."""
    import sympy as sp

    # The input language has no hyperbolic functions: they are written with e.
    e = e.rewrite(sp.exp) if e.has(sp.sinh, sp.cosh, sp.tanh, sp.coth) else e
    text = sp.sstr(e, order="none")
    for a, b in (("**", "^"), (" ", ""), ("asin(", "arcsin("), ("acos(", "arccos("),
                 ("atan(", "arctan("), ("acot(", "arccot("), ("log(", "ln(")):
        text = text.replace(a, b)
    return re.sub(r"\bE\b", "e", text)


def sympy_form(raw):
    import sympy as sp

    try:
        e = Parser(raw, sp).parse()
        return written(sp.simplify(e))
    except Exception as error:  # a form SymPy cannot take is reported, not measured
        return "!" + type(error).__name__


SAMPLES = [0.3719, 0.8342, 1.2587, 1.9133, 2.7321, -0.4413, -1.1839, -2.3301, 0.0537, 6.3719]


def equal_at_samples(raw, form):
    import sympy as sp

    try:
        f = sp.lambdify(sp.Symbol("x", real=True), Parser(raw, sp).parse(), "math")
        g = sp.lambdify(sp.Symbol("x", real=True), Parser(form, sp).parse(), "math")
    except Exception:
        return None
    used = 0
    for x in SAMPLES:
        try:
            a = float(f(x))
        except (ValueError, ZeroDivisionError, OverflowError, TypeError):
            continue
        if not math.isfinite(a):
            continue
        try:
            b = float(g(x))
        except (ValueError, ZeroDivisionError, OverflowError, TypeError):
            return False
        if not math.isclose(a, b, rel_tol=1e-6, abs_tol=1e-6):
            return False
        used += 1
    return used > 0


def measured(entry):
    raw, form = entry["result"], entry.get("simplified", entry["result"])
    return dict(entry, sympy=sympy_form(raw), equal=equal_at_samples(raw, form))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("cli", nargs="?", default=os.path.join(root, "build/cli/quorvel-cli"))
    parser.add_argument("--table", default=os.path.join(root, "bench/first_year.txt"))
    parser.add_argument("--worst", type=int, default=15, help="rows of the worst ratios shown")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--json", help="write every row to this file")
    args = parser.parse_args()
    ensure_sympy()
    if not shutil.which(args.cli) and not os.access(args.cli, os.X_OK):
        sys.exit(f"simplify_vs_sympy.py: {args.cli} is missing; build it first")
    with open(args.table, encoding="utf-8") as table:
        inputs = [line.rstrip("\n") for line in table if line.strip()]
    out = subprocess.run([args.cli, "--json", "--simplify"], input="\n".join(inputs) + "\n",
                         capture_output=True, text=True, check=False).stdout
    entries = [json.loads(line) for line in out.splitlines() if line.strip()]
    with multiprocessing.Pool(args.jobs) as pool:
        rows = pool.map(measured, entries, chunksize=4)
    compared = [r for r in rows if not r["sympy"].startswith("!")]
    ratio = lambda r: len(r["simplified"]) / max(1, len(r["sympy"]))
    no_longer = sum(1 for r in compared if len(r["simplified"]) <= len(r["sympy"]))
    over13 = sum(1 for r in compared if ratio(r) > 1.3)
    over15 = sum(1 for r in compared if ratio(r) > 1.5)
    longer_raw = sum(1 for r in rows if len(r["simplified"]) > len(r["result"]))
    unequal = [r for r in rows if r["equal"] is False]
    total_ours = sum(len(r["simplified"]) for r in compared)
    total_sympy = sum(len(r["sympy"]) for r in compared)
    print(f"results: {len(rows)}, compared with SymPy: {len(compared)}")
    print(f"no longer than SymPy: {no_longer} ({100 * no_longer / len(compared):.1f} %)")
    print(f"more than 1.3x SymPy: {over13}; more than 1.5x: {over15}")
    print(f"characters in all: {total_ours} against SymPy's {total_sympy}")
    print(f"longer than the raw result: {longer_raw}; unequal at the samples: {len(unequal)}")
    print()
    print("| input | simplified | SymPy | ratio |")
    print("|---|---|---|--:|")
    for r in sorted(compared, key=ratio, reverse=True)[: args.worst]:
        print(f"| `{r['input']}` | `{r['simplified']}` | `{r['sympy']}` | {ratio(r):.2f} |")
    for r in unequal:
        print(f"UNEQUAL: {r['input']}: {r['result']} -> {r['simplified']}")
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(rows, f, ensure_ascii=False, indent=1)


if __name__ == "__main__":
    main()
