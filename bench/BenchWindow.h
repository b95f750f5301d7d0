#pragma once
// The main window of the tip tests, paced as the program paces it: the
// window gets its turn by the real clock, not at every chance as in tests.

#include "tips/TipFixtures.h"

namespace quintaro::test {

struct BenchWindow : TipWindow {
    explicit BenchWindow(const std::vector<TZiehung>& draws) : TipWindow(draws) { host.everyTurnDue = false; }
};

}  // namespace quintaro::test
