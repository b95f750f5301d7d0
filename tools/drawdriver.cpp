// A small driver of the window's own deletion and entry commands for the kill
// and race tests: runs the controller headless on a program folder and presses
// "Löschen" on a date's draw or "Eingeben" with a draw.
//   quintaro_drawdriver HOME delete YYYY-MM-DD
//   quintaro_drawdriver HOME enter YYYY-MM-DD N1 N2 N3 N4 N5 N6 JOLLY SUPERSTAR
// Exit 0 when the command ran without an error box, 1 otherwise.

#include <cstdio>
#include <iostream>
#include <string>

#include "app/MainForm.h"
#include "app/cli/CliHost.h"
#include "draws/Dates.h"

using namespace quintaro;

namespace {

struct DriverHost : cli::CliHost {
    MainForm* m = nullptr;
    TZiehung entry;
    ModalResult showModal(const std::string& window) override {
        if (window != "Form3" || !m) return ModalResult::Cancel;
        m->form3["DateTimePicker1"].date = entry.Datum;
        for (int i = 1; i <= 8; ++i) {
            const int v = entry.Zahlen[static_cast<std::size_t>(i - 1)];
            m->form3["Edit" + std::to_string(i)].text = std::to_string(v);
            m->form3["UpDown" + std::to_string(i)].position = v;
        }
        return ModalResult::Ok;
    }
};

int usage() {
    std::cerr << "usage: quintaro_drawdriver HOME delete YYYY-MM-DD\n"
                 "       quintaro_drawdriver HOME enter YYYY-MM-DD N1 N2 N3 N4 N5 N6 JOLLY SUPERSTAR\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    std::string home = argv[1];
    if (home.back() != '/') home += '/';
    const std::string command = argv[2];
    const auto day = parseIso(argv[3]);
    if (!day) return usage();

    DriverHost host;
    MainForm m{host};
    host.m = &m;
    StartOptions o;
    o.home = home;
    o.runUpdate = false;
    m.FormShow(o);

    if (command == "delete" && argc == 4) {
        MainForm::setPickerDate(m.DateTimePicker1, *day);
        m.SpeedButton5Click();
        if (wholeDay(m.Datum1) != *day) {
            std::cerr << "no draw on " << argv[3] << "\n";
            return 1;
        }
        m.dispatch("Form1", "BitBtn6", Event::Click);
    } else if (command == "enter" && argc == 12) {
        host.entry.Datum = *day;
        for (int i = 0; i < 8; ++i) host.entry.Zahlen[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::stoi(argv[4 + i]));
        m.dispatch("Form1", "BitBtn8", Event::Click);
    } else {
        return usage();
    }
    for (const auto& e : host.errors) std::cerr << e << "\n";
    return host.errors.empty() ? 0 : 1;
}
