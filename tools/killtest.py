#!/usr/bin/env python3
"""Kill test of the draw file and the settings store.

Runs quintaro-cli (and the deletion/entry driver) against a program folder of
its own and kills it with SIGKILL at a random moment during import, update
(against a slow stand-in draw server on 127.0.0.1), deletion, entry and a
settings write. After each kill:
  - the draw file holds whole records, sorted, each date once;
  - it is exactly the state before, or a valid newer one (for the update: the
    old history plus the first k server draws; otherwise exactly the result);
  - the settings store reads back with the old or the new value;
  - the same command run again to its end works and gives the full result,
    and leaves no temporary file of the program behind.

  python3 tools/killtest.py --build build --trials 50
Prints the figures and exits 1 when any trial failed.
"""
import argparse
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

REC = 24
EPOCH_OFFSET = 25569  # day count of 1970-01-01


def day_of(iso):
    import datetime
    d = datetime.date.fromisoformat(iso)
    return (d - datetime.date(1899, 12, 30)).days


def iso_of(day):
    import datetime
    return (datetime.date(1899, 12, 30) + datetime.timedelta(days=int(day))).isoformat()


def read_csv(path):
    draws = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("date"):
                continue
            p = line.split(",")
            draws.append((day_of(p[0]), tuple(int(x) for x in p[1:9])))
    return draws


def pack(draws):
    out = bytearray()
    for day, n in draws:
        out += struct.pack("<d", float(day)) + bytes(n) + bytes(8)
    return bytes(out)


def unpack(data):
    return [(struct.unpack_from("<d", data, i)[0], tuple(data[i + 8:i + 16])) for i in range(0, len(data) - len(data) % REC, REC)]


def write_csv(path, draws):
    with open(path, "w", encoding="utf-8") as f:
        f.write("date,n1,n2,n3,n4,n5,n6,jolly,superstar\n")
        for day, n in draws:
            f.write(iso_of(day) + "," + ",".join(str(x) for x in n) + "\n")


class Rig:
    def __init__(self, build, work, delay_ms):
        self.build = os.path.abspath(build)
        self.cli = os.path.join(self.build, "quintaro-cli")
        self.driver = os.path.join(self.build, "tools", "quintaro_drawdriver")
        self.work = work
        self.home = os.path.join(work, "home")
        self.reg = os.path.join(work, "settings.reg")
        os.makedirs(self.home, exist_ok=True)
        shutil.copytree(os.path.join(self.build, "land"), os.path.join(self.home, "land"), dirs_exist_ok=True)
        self.history = read_csv(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "draws-6of90.csv"))
        # The server knows the whole history; the program starts without its last draws.
        self.server = subprocess.Popen(
            [os.path.join(self.build, "tools", "quintaro_drawserver"), "--port", "0", "--csv",
             os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "draws-6of90.csv"),
             "--delay-ms", str(delay_ms)],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.server.stdout.readline()
        self.url = "http://" + line.strip().split()[-1]
        if not self.url.startswith("http://127.0.0.1:"):
            raise SystemExit("stand-in server did not start: " + line)

    def close(self):
        self.server.terminate()
        self.server.wait()

    @property
    def dat(self):
        return os.path.join(self.home, "quintaro.dat")

    def env(self):
        e = dict(os.environ)
        e.pop("QUINTARO_SERVER", None)
        return e

    def argv(self, op):
        kind = op[0]
        if kind == "cli":
            return [self.cli] + op[1] + ["--home", self.home, "--registry", self.reg]
        return [self.driver, self.home] + op[1]


def sound(draws):
    days = [d for d, _ in draws]
    return all(a < b for a, b in zip(days, days[1:]))


def temporaries(folder):
    return [n for n in os.listdir(folder) if ".qtmp-" in n]


def trial(rig, rng, kind):
    """One trial; returns None when it passed, else a text of what failed."""
    hist = rig.history
    cut = rng.randint(3, 12)
    base = hist[:-cut]
    extra = []
    if kind == "update":
        op = ("cli", ["update", "--server", rig.url, "--timeout", "10"])
        # Valid results: the base plus the first k of the missing draws.
        missing = hist[-cut:]
        valid = [base + missing[:k] for k in range(len(missing) + 1)]
        final = hist
    elif kind == "import":
        csv = os.path.join(rig.work, "import.csv")
        changed = list(hist[-cut:])
        # One stored draw replaced as well.
        i = rng.randrange(len(base) - 50, len(base))
        repl = (base[i][0], (1, 2, 3, 4, 5, 6, 7, 8))
        write_csv(csv, changed + [repl])
        final = sorted(base[:i] + [repl] + base[i + 1:] + changed)
        valid = [base, final]
        op = ("cli", ["import", csv])
    elif kind == "delete":
        i = rng.randrange(len(base) - 200, len(base))
        final = base[:i] + base[i + 1:]
        valid = [base, final]
        op = ("driver", ["delete", iso_of(base[i][0])])
    elif kind == "enter":
        if rng.random() < 0.5:   # appended after the newest
            z = (base[-1][0] + 1, (3, 14, 15, 26, 53, 58, 9, 7))
            final = base + [z]
        else:                    # inserted through the rewrite
            day = base[-100][0] + 1
            while day in {d for d, _ in base}:
                day += 1
            z = (day, (3, 14, 15, 26, 53, 58, 9, 7))
            final = sorted(base + [z])
        valid = [base, final]
        op = ("driver", ["enter", iso_of(z[0])] + [str(x) for x in z[1]])
    else:  # settings
        old = rng.randint(1, 500)
        new = old % 500 + 1
        subprocess.run([rig.cli, "settings", "--set", "UpDown7=%d" % old, "--home", rig.home, "--registry", rig.reg],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        op = ("cli", ["settings", "--set", "UpDown7=%d" % new])
        base = final = hist
        valid = [hist]
        extra = [old, new]

    with open(rig.dat, "wb") as f:
        f.write(pack(base))
    before = open(rig.dat, "rb").read()

    p = subprocess.Popen(rig.argv(op), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=rig.env())
    # Whole runs take 20..400 ms here (the update longer); kill anywhere in them.
    limit = 1.2 if kind == "update" else 0.25
    time.sleep(rng.uniform(0, limit))
    p.send_signal(signal.SIGKILL)
    p.wait()

    data = open(rig.dat, "rb").read()
    if len(data) % REC:
        return "partial record after kill (%d bytes)" % len(data)
    got = [(int(d), n) for d, n in unpack(data)]
    if not sound(got):
        return "unsorted or duplicate dates after kill"
    if got not in valid:
        return "neither the old state nor a valid newer one after kill (%d records)" % len(got)
    if kind == "settings":
        r = subprocess.run([rig.cli, "settings", "--json", "--home", rig.home, "--registry", rig.reg],
                           capture_output=True, text=True)
        import json
        try:
            v = json.loads(r.stdout)["UpDown7"]
        except Exception:
            return "settings store unreadable after kill: " + r.stderr[:200]
        if v not in extra:
            return "settings store holds %r, neither old nor new" % v

    # The next run works and gives the full result.
    r = subprocess.run(rig.argv(op), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=rig.env())
    if kind == "delete" and got == final:
        pass  # the draw is gone already: the driver says so
    elif r.returncode != 0:
        return "next run failed (%d): %s" % (r.returncode, r.stderr[:300])
    got = [(int(d), n) for d, n in unpack(open(rig.dat, "rb").read())]
    if got != final:
        return "next run did not give the full result (%d records, expected %d)" % (len(got), len(final))
    if temporaries(rig.home):
        # The next start of the program clears what the killed one left.
        subprocess.run([rig.cli, "draws", "--from", "2100-01-01", "--home", rig.home, "--registry", rig.reg],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        left = temporaries(rig.home)
        if left:
            return "temporaries left after the next start: %s" % left
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--trials", type=int, default=50)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--delay-ms", type=int, default=15, help="answer delay of the stand-in server")
    a = ap.parse_args()
    seed = a.seed if a.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="quintaro-killtest-")
    rig = Rig(a.build, work, a.delay_ms)
    kinds = ["import", "update", "delete", "enter", "settings"]
    counts = {k: [0, 0] for k in kinds}
    failures = []
    start = time.time()
    try:
        for t in range(a.trials):
            kind = kinds[t % len(kinds)]
            err = trial(rig, rng, kind)
            counts[kind][0] += 1
            if err:
                counts[kind][1] += 1
                failures.append("trial %d (%s): %s" % (t, kind, err))
    finally:
        rig.close()
        shutil.rmtree(work, ignore_errors=True)
    took = time.time() - start
    for f in failures:
        print(f)
    print("killtest: seed %d, %d trials, %d failures, %.1f s" % (seed, a.trials, len(failures), took))
    for k in kinds:
        print("  %-8s %4d trials, %d failures" % (k, counts[k][0], counts[k][1]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
