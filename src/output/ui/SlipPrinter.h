#pragma once
// Prints the slip page with Qt: the crosses and markers at their report
// positions (96 pixels per inch), the slip picture under them when asked,
// on a page of the chosen paper without margins.

#include <QString>

#include "app/MainForm.h"
#include "output/SlipPage.h"

class QPainter;
class QPrinter;

namespace quintaro {

// Page size, orientation and margins of the printer from the page.
void applySlipPage(QPrinter& printer, const SlipPageModel& page);
// Paints the page onto a device of `deviceDpi` pixels per inch (a printer
// that applySlipPage has set up, or an image).
void paintSlipPage(QPainter& painter, double deviceDpi, const SlipPageModel& page);
// The installed printers with their paper bins (none on a system without
// printers, such as the offscreen platform).
std::vector<PrinterDesc> installedPrinters();
// The printer and bin chosen in the printer and tray dialog, when there is one.
void applySlipPrinter(QPrinter& printer, const SlipPageModel& page);
// Writes the page as a PDF file; false when it could not be written.
bool printSlipToPdf(const SlipPageModel& page, const QString& path);

// Fills the main window's seams: the print preview for printSlip and the
// font dialog for the crosses.
void installSlipPrinter(MainForm& form);

}  // namespace quintaro
