// The settings store: a registry export file read, written back and read
// again, and its values read into the controls as the start-up does.

#include "FuzzCheck.h"
#include "app/MainForm.h"
#include "app/Registry.h"
#include "app/Settings.h"
#include "support/ScriptedHost.h"

using namespace quintaro;

namespace {

// Reads the store into the window's controls and fields as the start-up does,
// then writes them as the shut-down does.
Registry throughWindow(MainForm& m, const Registry& reg) {
    readSettings(m, reg);
    Registry out;
    writeSettings(m, out);
    return out;
}

MainForm& window() {
    static test::ScriptedHost host;
    static MainForm m(host);
    m.Home = "/nonexistent/quintaro-fuzz/";   // no language files: only the store is read
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Registry reg = Registry::parse(fuzz::bytesOf(data, size));

    // What is written reads back as the same store.
    const std::string text = reg.serialize();
    const Registry back = Registry::parse(text);
    FUZZ_CHECK(back.serialize() == text);
    FUZZ_CHECK(back.keys().size() == reg.keys().size());
    for (std::size_t k = 0; k < reg.keys().size(); ++k) {
        FUZZ_CHECK(back.keys()[k].first == reg.keys()[k].first);
        FUZZ_CHECK(back.keys()[k].second.values() == reg.keys()[k].second.values());
    }

    // Only inputs that hold the program's key go on to the window. Building
    // the windows is costly, so one window serves every input; the check
    // does not depend on what former inputs left, because a store written at
    // shut-down holds every value the start-up reads.
    if (!reg.findKey(kQuintaroKey)) return 0;
    MainForm& m = window();
    const Registry written = throughWindow(m, reg);
    // Settings written at shut-down come back unchanged at the next start.
    FUZZ_CHECK(throughWindow(m, written).serialize() == written.serialize());
    return 0;
}
