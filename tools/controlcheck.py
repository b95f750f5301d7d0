#!/usr/bin/env python3
"""Checks the random-row control of the back-test against the exact law.

Runs `quintaro-cli backtest --control RUNS` over the shipped history for
several seeds. Given the draws, the k-hit rows of one control run are
Binomial(rows scored, share of k hits) with the share C(6,k) C(84,6-k) / C(90,6),
so the mean of independent runs lies within about one standard error of the
exact expectation: over many seeds the z-scores have a root mean square near 1.
The 95 % band of the runs is compared with the exact binomial quantiles.

  python3 tools/controlcheck.py --build build [--seeds 12] [--runs 200] [--from 1997-12-03]
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile


def share(k):
    return math.comb(6, k) * math.comb(84, 6 - k) / math.comb(90, 6)


def binomial_cdf(x, n, p):
    return sum(math.exp(math.lgamma(n + 1) - math.lgamma(i + 1) - math.lgamma(n - i + 1)
                        + i * math.log(p) + (n - i) * math.log1p(-p)) for i in range(x + 1))


def binomial_quantile(q, n, p):
    x, acc = 0, 0.0
    while True:
        acc += math.exp(math.lgamma(n + 1) - math.lgamma(x + 1) - math.lgamma(n - x + 1)
                        + x * math.log(p) + (n - x) * math.log1p(-p))
        if acc >= q:
            return x
        x += 1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--seeds", type=int, default=12)
    ap.add_argument("--runs", type=int, default=200)
    ap.add_argument("--from", dest="start", default="1997-12-03")
    a = ap.parse_args()
    cli = os.path.abspath(os.path.join(a.build, "quintaro-cli"))
    home = tempfile.mkdtemp(prefix="controlcheck.")
    try:
        shutil.copy(os.path.join(a.build, "starter", "quintaro.dat"), os.path.join(home, "quintaro.dat"))
        shutil.copytree(os.path.join(a.build, "land"), os.path.join(home, "land"))
        zs = []
        print("seed        rows   " + "".join(f"z({k})    " for k in range(4)) + "band(1) exact(1)")
        for i in range(a.seeds):
            seed = 4711 + 7919 * i
            out = subprocess.run([cli, "backtest", "--from", a.start, "--seed", str(seed), "--control", str(a.runs),
                                  "--json", "--home", home, "--registry", os.path.join(home, "s.reg")],
                                 capture_output=True, text=True, check=True).stdout
            d = json.loads(out)
            by = d["control"]["byHits"]
            n = sum(g["settings"] for g in by)
            row = []
            for k in range(4):
                p = share(k)
                z = (by[k]["mean"] - n * p) / math.sqrt(n * p * (1 - p) / a.runs)
                zs.append(z)
                row.append(z)
            p1 = share(1)
            exact = (binomial_quantile(0.025, n, p1), binomial_quantile(0.975, n, p1))
            print(f"{seed:<10d} {n:6d}  " + "".join(f"{z:+7.2f}  " for z in row)
                  + f"{by[1]['low']:.0f}..{by[1]['high']:.0f}  {exact[0]}..{exact[1]}")
        rms = math.sqrt(sum(z * z for z in zs) / len(zs))
        print(f"root mean square of {len(zs)} z-scores: {rms:.2f} (independent runs: near 1)")
        return 0 if 0.5 < rms < 1.6 else 1
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
