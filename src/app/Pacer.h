#pragma once
// Decides when a long command gives the window its turn: every few
// milliseconds of work, and never sooner than four times as long as the
// window itself took last time, so a slow repaint (a chart, a large sheet)
// cannot eat the run.

#include <algorithm>
#include <chrono>
#include <functional>

namespace quintaro {

class Pacer {
public:
    using Clock = std::chrono::steady_clock;

    Pacer() = default;
    // A clock of the caller's (a test's clock that runs on at every reading).
    explicit Pacer(std::function<Clock::time_point()> clock) : m_clock(std::move(clock)) {}

    // Whether the window's turn is due; the first call always is.
    bool due() { return now() >= m_next; }
    // Runs the window's turn `f` and sets the next one after it. How long the
    // turn took is always measured by the real clock.
    template <class F>
    void pump(F&& f) {
        const auto t0 = Clock::now();
        f();
        const auto took = Clock::now() - t0;
        m_next = now() + std::max<Clock::duration>(std::chrono::milliseconds(8), 4 * took);
    }

private:
    Clock::time_point now() const { return m_clock ? m_clock() : Clock::now(); }

    std::function<Clock::time_point()> m_clock;
    Clock::time_point m_next{};
};

}  // namespace quintaro
