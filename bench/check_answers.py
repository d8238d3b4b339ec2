#!/usr/bin/env python3
"""核对 on answers made by SymPy from bench/first_year.txt: verdicts and chain hints.

For each line of the table SymPy differentiates the expression and makes answers:
right ones (its simplify() of the derivative, and the derivative as it is), wrong
ones (twice the derivative, the derivative plus 1) and, for every chain in the
expression, the derivative without that chain's factor: the inner function's
derivative (at the innermost link, or for a whole chain further out) or, deeper
in a chain, the derivative of one link (cos(x^2) with respect to x^2). All go
through quorvel-cli --json --check-file; counted are the verdicts and how often
the hint of a left-out factor names the chain it belongs to.

SymPy is only the maker of the answers: python3-sympy from Debian, installed
when missing (see simplify_vs_sympy.py).

Usage: bench/check_answers.py [CLI] [--table FILE]
"""
import argparse
import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import simplify_vs_sympy as common  # noqa: E402


def reader(sp):
    from sympy.parsing.sympy_parser import (convert_xor, implicit_multiplication_application,
                                            parse_expr, standard_transformations)

    x = sp.Symbol("x", real=True)
    names = {
        "x": x, "e": sp.E, "pi": sp.pi, "ln": sp.log, "exp": sp.exp, "sqrt": sp.sqrt,
        "lg": lambda u: sp.log(u, 10), "log": lambda u: sp.log(u, 10), "sin": sp.sin,
        "cos": sp.cos, "tan": sp.tan, "cot": sp.cot, "sec": sp.sec, "csc": sp.csc,
        "arcsin": sp.asin, "arccos": sp.acos, "arctan": sp.atan,
        "arccot": lambda u: sp.pi / 2 - sp.atan(u),
    }
    transformations = standard_transformations + (convert_xor,
                                                  implicit_multiplication_application)
    return x, lambda text: parse_expr(text, local_dict=names, transformations=transformations)


def chains(f, x, sp):
    """(kind, inner, factor) for each chain of f: kind is innermost, outer or link."""
    found = []

    def inner_of(node):
        if isinstance(node, sp.Function) and len(node.args) == 1:
            return node.args[0]
        if isinstance(node, sp.Pow):
            base, exponent = node.args
            if not exponent.has(x):
                return base
            if not base.has(x):
                return exponent
        return None

    def quotient(node, parent):
        """A denominator beside other factors with x: the quotient rule's, not a chain."""
        return (isinstance(node, sp.Pow) and node.args[1].is_negative and
                isinstance(parent, sp.Mul) and
                any(f is not node and f.has(x) for f in parent.args))

    def walk(node, parent=None):
        u = None if quotient(node, parent) else inner_of(node)
        if u is not None and u != x and u.has(x):
            v = inner_of(u)
            deeper = v is not None and v != x and v.has(x)
            found.append(("outer" if deeper else "innermost", u, sp.diff(u, x)))
            if deeper:
                t = sp.Dummy("t")
                outer = u.subs(v, t)
                if not outer.has(x):
                    found.append(("link", u, sp.diff(outer, t).subs(t, v)))
        for arg in node.args:
            walk(arg, node)

    walk(f)
    return found


def answers(line):
    import sympy as sp

    x, parse = reader(sp)
    try:
        f = parse(line)
        d = sp.diff(f, x)
        made = [("right", common.written(sp.simplify(d)), None),
                ("right", common.written(d), None)]
        # A derivative of 0 has no wrong answer made by a factor.
        if sp.simplify(d) == 0:
            return [(line, kind, answer, inner) for kind, answer, inner in made]
        made += [("wrong", common.written(2 * d), None), ("wrong", common.written(d + 1), None)]
        for kind, inner, factor in chains(f, x, sp):
            if factor.is_constant():
                continue
            made.append((kind, common.written(sp.simplify(d / factor)), common.written(inner)))
        return [(line, kind, answer, inner) for kind, answer, inner in made
                if not answer.startswith("!") and "Abs" not in answer and "zoo" not in answer]
    except Exception:  # an expression SymPy reads otherwise is left out
        return []


NAMED = re.compile(r"内层函数 (.+?) (?:的|对)")


def names(hint, inner):
    """Whether the hint names a function equal to `inner`, however it is written."""
    import sympy as sp

    found = NAMED.search(hint)
    if not found:
        return False
    try:
        a = common.Parser(found.group(1), sp).parse()
        b = common.Parser(inner, sp).parse()
        return sp.simplify(a - b) == 0
    except Exception:
        return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("cli", nargs="?", default=os.path.join(root, "build/cli/quorvel-cli"))
    parser.add_argument("--table", default=os.path.join(root, "bench/first_year.txt"))
    parser.add_argument("--jobs", type=int, default=6)
    args = parser.parse_args()
    common.ensure_sympy()
    import multiprocessing

    with open(args.table, encoding="utf-8") as table:
        inputs = [line.strip() for line in table if line.strip()]
    with multiprocessing.Pool(args.jobs) as pool:
        cases = [c for made in pool.map(answers, inputs, chunksize=4) for c in made]
    lines = "".join(f"{expression}\t{answer}\n" for expression, _, answer, _ in cases)
    out = subprocess.run([args.cli, "--json", "--check-file", "-"], input=lines,
                         capture_output=True, text=True, check=False).stdout
    checks = [json.loads(line)["check"] for line in out.splitlines() if line.strip()]
    if len(checks) != len(cases):
        sys.exit(f"check_answers.py: {len(cases)} answers, {len(checks)} verdicts")
    tally = {}
    for (expression, kind, answer, inner), check in zip(cases, checks):
        row = tally.setdefault(kind, {"answers": 0, "correct": 0, "wrong": 0, "unknown": 0,
                                      "named": 0})
        row["answers"] += 1
        row[check["verdict"]] += 1
        if inner is not None and names(check["hint"] or "", inner):
            row["named"] += 1
        if kind == "right" and check["verdict"] != "correct":
            print(f"right answer {check['verdict']}: {expression}: {answer}")
        if kind != "right" and check["verdict"] == "correct":
            print(f"WRONG ANSWER ACCEPTED: {expression}: {answer}")
    print()
    print("| answers | count | 正确 | 错误 | 无法判断 | hint names the chain |")
    print("|---|--:|--:|--:|--:|--:|")
    for kind in ("right", "wrong", "innermost", "outer", "link"):
        if kind in tally:
            r = tally[kind]
            named = "" if kind in ("right", "wrong") else str(r["named"])
            print(f"| {kind} | {r['answers']} | {r['correct']} | {r['wrong']} | {r['unknown']} "
                  f"| {named} |")


if __name__ == "__main__":
    main()
