// Writes the language files of the program folder: the base file
// "bezeich.txt" (Windows-1252, one five-line group per translatable control in
// the order the loader meets them) and one translation file per language
// ("bezeich.txt.XX", UTF-16 with byte-order mark, caption and hint per group).
// Translations come from land-src/bezeich.XX.tsv: "Window<TAB>Control<TAB>
// caption<TAB>hint" in UTF-8; a control without a line keeps its German texts.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include "app/AtomicFile.h"
#include "app/LanguageLoader.h"
#include "app/MainForm.h"
#include "app/TextCodec.h"

namespace {
using namespace quintaro;

struct NullHost : Host {
    void processMessages() override {}
    void repaint() override {}
    void setBusyCursor(bool) override {}
    ModalResult messageBox(const std::string&, const std::string&, Buttons) override { return ModalResult::Ok; }
    void showError(const std::string&) override {}
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    ModalResult showModal(const std::string&) override { return ModalResult::Cancel; }
    std::optional<std::string> openFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> saveFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    void playSound(const std::string&) override {}
    bool openDocument(const std::string&) override { return false; }
    bool startProgram(const std::string&, const std::vector<std::string>&) override { return false; }
    HttpResponse httpGet(const HttpRequest&) override { return {}; }
    double now() override { return 0; }
    void closeMainWindow() override {}
};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quintaro_landgen LAND-SRC-DIR OUT-LAND-DIR\n";
        return 2;
    }
    const std::filesystem::path src = argv[1], out = argv[2];
    try {
        NullHost host;
        MainForm form(host);
        auto windows = form.languageWindows();
        std::vector<std::string> base = baseFileLines(windows);
        writeFileAtomically((out / "bezeich.txt").string(), encodeCp1252Lines(base));

        for (const auto& lang : kLanguages) {
            const auto tsv = src / (std::string("bezeich.") + lang.code + ".tsv");
            if (!std::filesystem::exists(tsv)) continue;
            std::map<std::string, std::pair<std::string, std::string>> tr;
            int lineNo = 0;
            // The sources are UTF-8 (with or without a byte-order mark).
            std::string text = readWholeFile(tsv.string());
            if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
            for (const auto& line : splitLines(text)) {
                ++lineNo;
                if (line.empty() || line[0] == '#') continue;
                std::vector<std::string> f;
                std::size_t start = 0;
                for (std::size_t i = 0; i <= line.size(); ++i)
                    if (i == line.size() || line[i] == '\t') {
                        f.push_back(line.substr(start, i - start));
                        start = i + 1;
                    }
                if (f.size() != 4) {
                    std::cerr << tsv.string() << ":" << lineNo << ": expected 4 tab-separated fields\n";
                    return 1;
                }
                tr[f[0] + "." + f[1]] = {f[2], f[3]};
            }
            std::vector<std::string> lines;
            std::size_t used = 0;
            for (std::size_t g = 0; g < base.size() / 5; ++g) {
                auto it = tr.find(base[5 * g] + "." + base[5 * g + 1]);
                if (it != tr.end()) {
                    ++used;
                    lines.push_back(it->second.first);
                    lines.push_back(it->second.second);
                } else {
                    lines.push_back(base[5 * g + 2]);
                    lines.push_back(base[5 * g + 3]);
                }
            }
            if (used != tr.size())
                std::cerr << tsv.string() << ": " << tr.size() - used << " lines name no control\n";
            writeFileAtomically((out / (std::string("bezeich.txt.") + lang.code)).string(),
                                encodeUtf16Lines(lines));
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
