// Binds the commands of this part of the program to their controls.

#include "app/MainForm.h"

namespace quintaro {

void registerOutputHandlers(MainForm& f) {
    // tip files and text output (TipOutput.cpp)
    f.bind("Form1", "SpeedButton15", Event::Click, [](MainForm& m, Control&) { m.SpeedButton15Click(); });
    f.bind("Form1", "SpeedButton16", Event::Click, [](MainForm& m, Control&) { m.SpeedButton16Click(); });
    f.bind("Form1", "Abgeben1", Event::Click, [](MainForm& m, Control&) { m.OnlineTippClick(); });
    f.bind("Form1", "BitBtn7", Event::Click, [](MainForm& m, Control&) { m.BitBtn7Click(); });
    // shops (ShopSubmission.cpp); SpeedButton17Click has no control of its own
    f.bind("Form1", "Warenkorb", Event::Click, [](MainForm& m, Control&) { m.WarenkorbClick(); });
    for (const char* label : {"Label52", "Label54", "Label56"})
        f.bind("Form1", label, Event::Click, [](MainForm& m, Control& sender) { m.Label52Click(sender); });
    // "quintaro D file.klt" loads the tip file into the sheet. Printing the
    // slip from it is the slip printing's part, which takes over this seam
    // once it exists; until then the mode only loads the file and closes.
    f.printTipFileFromCommandLine = [](MainForm& m, const std::string& file) { m.Textladen(file); };
}

}  // namespace quintaro
