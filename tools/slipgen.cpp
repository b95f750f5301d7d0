// Draws the slip pictures "schein.jpg" (layout 0) and "schein1.jpg" …
// "schein12.jpg" from the layout table: a sample lottery slip of the
// program's own making per state lottery layout, at the report's scale (753 ×
// 429 report pixels, drawn at twice that), with the twelve 7 × 7 boxes where
// the crosses of that layout land and the day and extra-game boxes where the
// layout puts its markers. Used by "Schein zum Test mit anzeigen" to check the
// alignment of a print.
//
// usage: quintaro_slipgen OUT-DIR   (needs a Qt platform; offscreen will do)

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "output/SlipPage.h"

namespace {

using namespace quintaro;

constexpr double kScale = 2.0;   // picture pixels per report pixel

const char* const kStates[13] = {"Sachsen",        "Brandenburg",  "Baden-Württemberg", "Mecklenburg-Vorpommern",
                                 "Nordrhein-Westfalen", "Berlin",   "Saarland",          "Niedersachsen",
                                 "Hessen",         "Sachsen-Anhalt", "Bayern",           "Rheinland-Pfalz",
                                 "Hamburg"};

// A slip colour per layout, as the state lotteries print theirs in different inks.
QColor ink(int layout) {
    static const QColor inks[13] = {QColor(200, 30, 40),  QColor(190, 60, 20), QColor(200, 30, 90),
                                    QColor(30, 90, 170),  QColor(190, 40, 40), QColor(170, 40, 120),
                                    QColor(20, 120, 110), QColor(200, 70, 30), QColor(150, 40, 150),
                                    QColor(40, 110, 60),  QColor(30, 100, 180), QColor(180, 50, 60),
                                    QColor(60, 80, 160)};
    return inks[layout];
}

// The ink mixed with the paper: `share` 1 is full ink.
QColor tint(const QColor& c, double share) {
    auto mix = [share](int v) { return static_cast<int>(v * share + 255 * (1 - share) + 0.5); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

// Report pixel (left, top of a cross label) to the middle of its cross, in
// picture pixels.
QPointF centre(int left, int top) {
    return QPointF((left + kSlipCrossCentreX - kSlipPictureLeft) * kScale,
                   (top + kSlipCrossCentreY - kSlipPictureTop) * kScale);
}

QFont font(double reportPixels, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(1, static_cast<int>(reportPixels * kScale + 0.5)));
    f.setBold(bold);
    return f;
}

void drawBoxes(QPainter& p, int layout, const SlipLayout& l) {
    const SlipGeometry& g = l.geometry;
    const QColor c = ink(layout);
    const double cw = std::max(8, g.H - 2) * kScale, ch = std::max(8, g.V - 3) * kScale;
    for (int row = 1; row <= 12; ++row) {
        QRectF box;
        for (int n = 1; n <= 49; ++n) {
            const SlipPos pos = crossPosition(row, n, g, SlipStructure::Blocks7x7, l.Oben, l.Links);
            const QPointF m = centre(pos.left, pos.top);
            const QRectF cell(m.x() - cw / 2, m.y() - ch / 2, cw, ch);
            box = box.isNull() ? cell : box.united(cell);
            p.setPen(QPen(tint(c, 0.8), 2.0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell);
            p.setPen(tint(c, 0.18));   // pale: a cross over it stays readable
            p.setFont(font(std::min(g.H, g.V) * 0.42));
            p.drawText(cell, Qt::AlignCenter, QString::number(n));
        }
        p.setPen(QPen(c, 1.6 * kScale / 2));
        p.drawRect(box.adjusted(-1.5 * kScale, -1.5 * kScale, 1.5 * kScale, 1.5 * kScale));
        // The box number outside the box: above an upper box, below a lower
        // one (the two may touch).
        p.setFont(font(6, true));
        p.setPen(c);
        const bool upper = row % 2 == 1;
        const double y = upper ? box.top() - 10.5 * kScale : box.bottom() + 2.5 * kScale;
        p.drawText(QRectF(box.left() - 1.5 * kScale, y, 20 * kScale, 8 * kScale),
                   Qt::AlignLeft | (upper ? Qt::AlignBottom : Qt::AlignTop), QString::number(row));
    }
}

struct Marker {
    SlipPos at;
    QString label;   // above the box
};

void drawMarkers(QPainter& p, int layout, const SlipLayout& l) {
    const SlipMarkerPositions& mk = l.markers;
    std::vector<Marker> boxes = {{mk.Mittwoch, "Mi"}, {mk.Samstag, "Sa"}};
    if (mk.bothDays) boxes.push_back({*mk.bothDays, "Mi+Sa"});
    boxes.push_back({mk.Spiel77Ja, "77 ja"});
    boxes.push_back({mk.Spiel77Nein, "77 nein"});
    boxes.push_back({mk.Super6, "S6 ja"});
    boxes.push_back({mk.Super6nein, "S6 nein"});
    if (mk.glueckPrinted) {
        if (mk.Glueck == mk.GlueckNein) {
            boxes.push_back({mk.Glueck, "GS"});
        } else {
            boxes.push_back({mk.Glueck, "GS ja"});
            boxes.push_back({mk.GlueckNein, "GS nein"});
        }
    }
    const QColor c = ink(layout);
    const double side = 11 * kScale;
    for (const Marker& b : boxes) {
        const QPointF m = centre(l.Links + b.at.left, l.Oben + b.at.top);
        const QRectF r(m.x() - side / 2, m.y() - side / 2, side, side);
        p.setPen(QPen(c, 1.2 * kScale / 2));
        p.setBrush(QColor(255, 255, 255));
        p.drawRect(r);
        p.setFont(font(6));
        p.setPen(c);
        p.drawText(QRectF(m.x() - 20 * kScale, r.top() - 8.5 * kScale, 40 * kScale, 8 * kScale),
                   Qt::AlignHCenter | Qt::AlignBottom, b.label);
    }
}

QImage drawSlip(int layout) {
    const SlipLayout& l = *builtInSlipLayout(layout);
    QImage img(static_cast<int>(kSlipPictureWidth * kScale), static_cast<int>(kSlipPictureHeight * kScale),
               QImage::Format_RGB32);
    img.fill(QColor(255, 253, 246));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor c = ink(layout);
    p.setPen(QPen(c, 2));
    p.drawRect(QRectF(1, 1, img.width() - 2, img.height() - 2));
    drawBoxes(p, layout, l);
    drawMarkers(p, layout, l);
    // Foot line: what the slip is.
    p.setPen(c);
    p.setFont(font(9, true));
    const QRectF foot(6 * kScale, img.height() - 16 * kScale, img.width() - 12 * kScale, 13 * kScale);
    p.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("LOTTO 6 aus 49 \u2013 ") + QString::fromUtf8(kStates[layout]));
    p.setFont(font(7));
    p.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Quintaro-Probeschein zum Ausrichten des Drucks \u2013 kein Spielschein"));
    p.end();
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quintaro_slipgen OUT-DIR\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (int layout = 0; layout <= 12; ++layout) {
        const QString name = layout == 0 ? QStringLiteral("schein.jpg")
                                         : QStringLiteral("schein%1.jpg").arg(layout);
        if (!drawSlip(layout).save(out + "/" + name, "JPG", 90)) {
            std::fprintf(stderr, "quintaro_slipgen: cannot write %s/%s\n", argv[1], name.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
