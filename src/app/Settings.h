#pragma once
// The user's settings: read once at start-up straight into the controls and
// fields, written back once when the main window closes. The controls are the
// settings; the store is the registry key kQuintaroKey (Registry.h).

#include <string>

#include "app/Registry.h"

namespace quintaro {

class MainForm;

// Reads the ten groups in their order. Within a group a value of another type
// than expected ends the group (the rest keeps its defaults); the next group
// is read regardless. Applies the language after group 4, sets `sortieren`
// after group 8 and the seven-day rule of DateTimePicker2 last.
void readSettings(MainForm& m, const Registry& reg);

// Writes every value, in the store's order, into the key (created when
// missing). The slip values at the end have a guard of their own.
void writeSettings(MainForm& m, Registry& reg);

// The list of days the draw update asks for again (draws/MissedDays.h), kept
// as the text value kMissedDaysValue of the program's key. Writing loads the
// file, changes that one value and replaces the file atomically; an empty
// list removes the value. Throws FileError when the file cannot be written.
std::string readMissedDays(const std::string& path);
void writeMissedDays(const std::string& path, const std::string& text);
// Binds the controller's missed-days seams to the file at `path`.
void bindMissedDays(MainForm& m, const std::string& path);

// Binds the controller's two settings seams to the file at `path`: start-up
// loads it, shut-down loads it again (to keep what else it holds), writes the
// values and replaces it atomically. Every failure is ignored; the old file
// stays until the new one is complete. Also binds loadRegistry/saveRegistry
// (the whole file, for other keys such as Clickrun's; saving throws FileError).
void installSettingsStore(MainForm& m, std::string path);

}  // namespace quintaro
