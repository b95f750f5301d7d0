#pragma once
// Decides when a long command gives the window its turn: every few
// milliseconds of work, and never sooner than four times as long as the
// window itself took last time, so a slow repaint cannot eat the run. The
// clock is read only every few calls.

#include <algorithm>
#include <chrono>

namespace quintaro {

class Pacer {
public:
    using Clock = std::chrono::steady_clock;

    // Whether the window's turn is due; the first call always is.
    bool due() {
        if (++m_calls % 8 != 0 && m_started) return false;
        m_started = true;
        return Clock::now() >= m_next;
    }
    // Runs the window's turn `f` and sets the next one after it.
    template <class F>
    void pump(F&& f) {
        const auto t0 = Clock::now();
        f();
        const auto t1 = Clock::now();
        m_next = t1 + std::max<Clock::duration>(std::chrono::milliseconds(8), 4 * (t1 - t0));
    }

private:
    unsigned m_calls = 0;
    bool m_started = false;
    Clock::time_point m_next{};
};

}  // namespace quintaro
