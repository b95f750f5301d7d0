#pragma once
// The row tests written out plainly, as the reference the fast row tests are
// checked against: every setting is read from its control by name when it is
// used, every history scan reads the draw file anew and walks its records one
// by one through the hit test `Zettelcheck`, leaving the scratch fields as it
// goes. Slow on purpose; used by the equivalence test and the benchmark.

#include <array>
#include <string>

#include "app/MainForm.h"
#include "draws/DrawFile.h"

namespace quintaro::test {

class LiteralRowTest {
public:
    explicit LiteralRowTest(MainForm& m) : m(m) {}

    // done[0..R-1] are the completed rows 1..R; recent[0..2] the last,
    // second-last and third-last draw with eight numbers each.
    bool test(const std::array<int, 6>& c, int crossSum, const std::array<std::array<int, 6>, 12>& done, int R,
              const std::array<std::array<int, 8>, 3>& recent) {
        // 1: overlap with the completed rows.
        if (R >= 2) {
            int minO = 0, maxO = 0;
            for (int r = 1; r <= R; ++r) {
                int count = 0;
                for (int i = 0; i < 6; ++i)
                    for (int j = 0; j < 6; ++j)
                        if (c[i] == done[r - 1][j]) count = count + 1;
                if (r == 1 || count < minO) minO = count;
                if (r == 1 || count > maxO) maxO = count;
            }
            if (checked("CheckBox3") && minO > position("UpDown3")) return false;
            if (checked("CheckBox24") && maxO < position("UpDown9")) return false;
        }
        // 2: forced pair.
        if (checked("CheckBox8")) {
            bool pair = false;
            for (int i = 0; i < 5; ++i)
                if (c[i] + 1 == c[i + 1]) pair = true;
            if (!pair) return false;
        }
        // 3: no three in a row.
        if (checked("CheckBox18"))
            for (int i = 0; i < 4; ++i)
                if (c[i] + 1 == c[i + 1] && c[i + 1] + 1 == c[i + 2]) return false;
        // 4: cross sum.
        if (crossSum < position("UpDown1") || crossSum > position("UpDown2")) return false;
        // 5: last draw.
        if (checked("CheckBox4") && position("UpDown4") > 0 && count(c, recent[0]) > position("UpDown4"))
            return false;
        // 6: the rest, each only while nothing has rejected (a rejection
        // blanks the candidate).
        std::array<int, 6> t = c;
        if (t[0] != 0 && checked("CheckBox5") && position("UpDown5") > 0)
            if (count(t, recent[1]) > position("UpDown5")) t = {};
        if (t[0] != 0 && checked("CheckBox23") && position("UpDown11") > 0)
            if (count(t, recent[2]) > position("UpDown11")) t = {};
        if (t[0] != 0 && checked("CheckBox25")) {
            int even = 0;
            for (int x : t)
                if (x % 2 == 0) even = even + 1;
            if (even < position("UpDown15")) t = {};
        }
        if (t[0] != 0 && checked("CheckBox26")) {
            int odd = 0;
            for (int x : t)
                if (x % 2 != 0) odd = odd + 1;
            if (odd < position("UpDown16")) t = {};
        }
        if (t[0] != 0 && checked("CheckBox28"))
            if (!dreierodervierer(t, position("UpDown17"), position("UpDown18"))) t = {};
        if (t[0] != 0 && checked("CheckBox16"))
            if (!dreierodervierer(t, position("UpDown19"), position("UpDown20"))) t = {};
        if (t[0] != 0 && checked("CheckBox9"))
            if (!Secheroderfuenfer(t)) t = {};
        if (t[0] != 0 && checked("CheckBox22"))
            if (primzahlen(t) < position("UpDown10")) t = {};
        return t[0] != 0;
    }

    bool dreierodervierer(const std::array<int, 6>& t, int MaxTreffer, int Ziehzahl) {
        const DrawFileContent file = DrawFile::read(m.drawFilePath());
        m.dfb = m.form1["DateTimePicker1"].date;
        const double start = m.dfb - Ziehzahl / 3.0 * 7;
        m.Chart1.begin();
        const auto texts = asTexts(t);
        for (const TZiehung& z : file.draws) {
            if (!(start < z.Datum && z.Datum <= m.dfb)) continue;
            if (hitsOf(z, texts) >= MaxTreffer) return false;
        }
        return true;
    }

    bool Secheroderfuenfer(const std::array<int, 6>& t) {
        const int limit = position("UpDown6");
        const DrawFileContent file = DrawFile::read(m.drawFilePath());
        m.aktDatum = m.form1["DateTimePicker2"].date;
        m.dfb = m.form1["DateTimePicker1"].date;
        m.Chart1.begin();
        const auto texts = asTexts(t);
        for (const TZiehung& z : file.draws) {
            if (!(m.aktDatum < z.Datum && z.Datum <= m.dfb)) continue;
            if (hitsOf(z, texts) >= limit) return false;
        }
        return true;
    }

private:
    bool checked(const char* name) { return m.form1[name].checked; }
    int position(const char* name) { return m.form1[name].position; }

    // Candidate numbers equal to one of the first N numbers of a draw.
    int count(const std::array<int, 6>& t, const std::array<int, 8>& draw) {
        const int n = checked("CheckBox17") ? 8 : 6;
        int found = 0;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < n; ++j)
                if (t[i] == draw[j]) {
                    found = found + 1;
                    break;
                }
        return found;
    }

    static int primzahlen(const std::array<int, 6>& t) {
        static const int primes[24] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37,
                                       41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89};
        int n = 0;
        for (int x : t)
            for (int p : primes)
                if (x == p) n = n + 1;
        return n;
    }

    static std::array<std::string, 6> asTexts(const std::array<int, 6>& t) {
        std::array<std::string, 6> s;
        for (int i = 0; i < 6; ++i) s[i] = std::to_string(t[i]);
        return s;
    }

    // One record as the current draw, through the hit test.
    int hitsOf(const TZiehung& z, const std::array<std::string, 6>& texts) {
        m.Datum1 = z.Datum;
        for (int i = 1; i <= 8; ++i) m.Zahl[i] = z.Zahlen[i - 1];
        m.Zettelcheck(texts);
        if (checked("CheckBox17")) {
            if (m.Zusatz) m.Gewinn = m.Gewinn + 1;
            if (m.Super) m.Gewinn = m.Gewinn + 1;
        }
        return m.Gewinn;
    }

    MainForm& m;
};

}  // namespace quintaro::test
