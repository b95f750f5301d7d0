#pragma once
// "quintaro --print-pdf FILE.klt OUT.pdf": the slip print command of the tip
// file into a PDF, without a window and without asking anyone, for scripts.

#include <QStringList>

namespace quintaro {

// The exit code of the print mode, or -1 when the arguments ask for another mode.
int runPrintPdfMode(const QStringList& arguments);

}  // namespace quintaro
