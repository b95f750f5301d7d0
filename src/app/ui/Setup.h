#pragma once
// What the program's start needs from the platform: the program folder, the
// starter history, the weekday names of the system locale, and the seams
// (settings store, chart view) that connect the controller to this machine.

#include <QStringList>

#include "app/MainForm.h"

namespace quintaro {

StartOptions startOptionsFromEnvironment(const QStringList& arguments);
void installPlatformSeams(MainForm& form);

}  // namespace quintaro
