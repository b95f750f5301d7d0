#include "output/ui/SlipPrinter.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontDialog>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace quintaro {

namespace {

constexpr double kReportDpi = 96.0;

QFont qtFont(const SlipFontSpec& f) {
    QFont font(QString::fromStdString(f.name));
    font.setPointSize(f.size > 0 ? f.size : 8);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

QFont qtFont(const MainForm::SlipFont& f) {
    SlipFontSpec s;
    s.name = f.name;
    s.size = f.size;
    s.bold = f.bold;
    s.italic = f.italic;
    s.underline = f.underline;
    s.strikeOut = f.strikeOut;
    return qtFont(s);
}

// Bin names as the tree shows them.
std::string binName(QPrinter::PaperSource s) {
    switch (s) {
    case QPrinter::Upper: return "Oberer Schacht";
    case QPrinter::Lower: return "Unterer Schacht";
    case QPrinter::Middle: return "Mittlerer Schacht";
    case QPrinter::Manual: return "Manuelle Zufuhr";
    case QPrinter::Envelope: return "Umschlag";
    case QPrinter::EnvelopeManual: return "Umschlag manuell";
    case QPrinter::Auto: return "Automatisch";
    case QPrinter::Tractor: return "Traktor";
    case QPrinter::SmallFormat: return "Kleinformat";
    case QPrinter::LargeFormat: return "Großformat";
    case QPrinter::LargeCapacity: return "Großraumschacht";
    case QPrinter::Cassette: return "Kassette";
    case QPrinter::FormSource: return "Formularzufuhr";
    case QPrinter::CustomSource: return "Eigener Schacht";
    default: return "Schacht " + std::to_string(static_cast<int>(s));
    }
}

}  // namespace

std::vector<PrinterDesc> installedPrinters() {
    std::vector<PrinterDesc> out;
    const QString standard = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        PrinterDesc d;
        d.name = info.printerName().toStdString();
        d.isDefault = info.printerName() == standard;
        // Qt 6 does not list a printer's own trays; these are the trays
        // every driver understands when asked for them.
        for (QPrinter::PaperSource src : {QPrinter::Auto, QPrinter::Upper, QPrinter::Lower, QPrinter::Manual})
            d.bins.push_back({binName(src), static_cast<int>(src)});
        out.push_back(std::move(d));
    }
    return out;
}

void applySlipPrinter(QPrinter& printer, const SlipPageModel& page) {
    if (page.printerName.empty()) return;
    printer.setPrinterName(QString::fromStdString(page.printerName));
    if (page.paperSource) printer.setPaperSource(static_cast<QPrinter::PaperSource>(*page.paperSource));
}

void applySlipPage(QPrinter& printer, const SlipPageModel& page) {
    // The paper's short side is its width; the orientation turns it.
    const QSizeF portrait(page.paper.widthMm, page.paper.lengthMm);
    const QPageSize size = (page.paper.widthMm == 210 && page.paper.lengthMm == 297)
                               ? QPageSize(QPageSize::A4)
                               : QPageSize(portrait, QPageSize::Millimeter);
    const QPageLayout layout(size, page.paper.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setFullPage(true);
    printer.setPageLayout(layout);
    printer.setDocName(QString::fromStdString(page.title));
}

void paintSlipPage(QPainter& painter, double deviceDpi, const SlipPageModel& page) {
    // Report pixels to device pixels; the font keeps its point size, which
    // the painter maps to the device itself.
    const double s = deviceDpi / kReportDpi;
    if (!page.picture.empty()) {
        QImage picture(QString::fromStdString(page.picture));
        if (!picture.isNull())   // a picture that does not load leaves the slip without it
            painter.drawImage(QRectF(kSlipPictureLeft * s, kSlipPictureTop * s, kSlipPictureWidth * s,
                                     kSlipPictureHeight * s),
                              picture);
    }
    painter.setFont(qtFont(page.font));
    const std::uint32_t rgb = page.font.rgb;
    painter.setPen(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    auto cross = [&](const SlipMark& m) {
        // A label's caption starts at its top left corner.
        painter.drawText(QRectF(m.pos.left * s, m.pos.top * s, 100 * s, 40 * s), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("x"));
    };
    for (const SlipMark& m : page.crosses) cross(m);
    for (const SlipMark& m : page.markers) cross(m);
}

bool printSlipToPdf(const SlipPageModel& page, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    applySlipPage(printer, page);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    paintSlipPage(painter, printer.resolution(), page);
    return painter.end() && QFile::exists(path);
}

void installSlipPrinter(MainForm& form) {
    form.printSlip = [](const SlipPageModel& page) {
        QPrinter printer(QPrinter::HighResolution);
        applySlipPrinter(printer, page);
        applySlipPage(printer, page);
        QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
        preview.setWindowTitle(QString::fromStdString(page.title));
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&page](QPrinter* p) {
            QPainter painter(p);
            paintSlipPage(painter, p->resolution(), page);
        });
        return preview.exec() == QDialog::Accepted;
    };
    form.listPrinters = [] { return installedPrinters(); };
    form.chooseSlipFont = [](MainForm::SlipFont& font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, qtFont(font), QApplication::activeWindow());
        if (!ok) return false;
        font.name = chosen.family().toStdString();
        font.size = chosen.pointSize() > 0 ? chosen.pointSize() : font.size;
        font.bold = chosen.bold();
        font.italic = chosen.italic();
        font.underline = chosen.underline();
        font.strikeOut = chosen.strikeOut();
        return true;
    };
}

}  // namespace quintaro
