// Language files: a base file, its translation and a message file, applied
// to the program's windows as the language menu does.
//
// One input holds the three files, separated by the line "--8<--": the base
// file, then (if present) the translation, then (if present) the message file.

#include <set>

#include "FuzzCheck.h"
#include "app/LanguageLoader.h"
#include "app/MainForm.h"
#include "app/TextCodec.h"
#include "support/ScriptedHost.h"

using namespace quintaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The windows are built once: which group a control takes depends only on
    // the window and control names, never on texts a former input left.
    static test::ScriptedHost host;
    static MainForm m(host);

    std::vector<std::string_view> parts;
    std::string_view rest = fuzz::bytesOf(data, size);
    constexpr std::string_view kCut = "\n--8<--\n";
    while (parts.size() < 2) {
        const auto at = rest.find(kCut);
        if (at == std::string_view::npos) break;
        parts.push_back(rest.substr(0, at));
        rest.remove_prefix(at + kCut.size());
    }
    parts.push_back(rest);

    const std::vector<std::string> base = decodeTextLines(parts[0]);
    std::vector<std::string> translation;
    if (parts.size() > 1) translation = decodeTextLines(parts[1]);
    const std::vector<std::string> matched =
        applyLanguage(m.languageWindows(), base, parts.size() > 1 ? &translation : nullptr);

    // A group names one control of one window: no control is matched twice,
    // and there are never more matches than groups.
    FUZZ_CHECK(matched.size() <= (base.size() + 4) / 5);
    FUZZ_CHECK(std::set<std::string>(matched.begin(), matched.end()).size() == matched.size());

    if (parts.size() > 2) {
        m.Memo2.replace(decodeTextLines(parts[2]));
        for (int n = -1; n <= 80; ++n) (void)m.Memo2[n];
    }
    return 0;
}
