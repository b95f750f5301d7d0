#pragma once

// A run apart from the window: a second, windowless program state built from
// what the window holds now (settings, folders, language, sheet, dates, the
// draws). A long analysis runs on it on a thread of its own while the window
// stays usable; the window's own sheet and fields are never touched. What the
// user changes in the window meanwhile, the draw file included, does not
// reach a run that has started: it reads a private copy of the draws taken
// with the snapshot.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/MainForm.h"
#include "app/Progress.h"
#include "app/Registry.h"
#include "tips/Sheet.h"

namespace quintaro {

// What the window holds now. Taken on the window's thread.
struct WindowSnapshot {
    Registry settings;                 // as the shut-down writes them
    StartOptions start;                // the window's folders (no update is run)
    int language = 0;                  // Sprache
    std::array<std::array<std::string, kRowFields>, kSheetRowCount> sheet;
    std::array<Colour, kSheetRowCount> labelColour{};   // red: the row is locked
    double from = 0;                   // the current draw (DateTimePicker1)
    double windowStart = 0;            // start of the analysis window (DateTimePicker2)
    std::optional<std::string> drawFile;   // the draw file's bytes; none when it is missing
};
WindowSnapshot snapshotOf(MainForm& m);

// The second program state. Its input boxes take `answer`; its message boxes
// are kept as `messages()`; whenever it gives the window its turn it reports
// how far `DateTimePicker1` has come between first() and last(), and a
// progress that asks to stop ends the run with `Stopped`.
class SideRun {
public:
    SideRun(const WindowSnapshot& window, std::string answer, Progress progress);
    ~SideRun();
    SideRun(const SideRun&) = delete;
    SideRun& operator=(const SideRun&) = delete;

    MainForm& form();
    // The window's program folder, where reports for the user belong (the run
    // itself works in a private folder).
    const std::string& home() const;
    // The span the progress is measured over (whole days).
    void progressBetween(double first, double last);
    const std::string& messages() const;
    void clearMessages();
    // Whether the progress asked to stop.
    bool stopped() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace quintaro
