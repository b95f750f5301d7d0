// The chart view: bars in their colours, axes, caption and the chance line,
// drawn from chart models that the statistics filled; each chart kind is also
// saved as a picture under /tmp for a look.

#include <cmath>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <QTest>

#include "app/AtomicFile.h"
#include "draws/DrawCsv.h"
#include "stats/Statistics.h"
#include "stats/ui/ChartView.h"

using namespace quintaro;

class ChartViewTest : public QObject {
    Q_OBJECT
    std::vector<TZiehung> m_history;
    MessageTable m_messages;

    QStackedBarSeries* bars(ChartView& v) {
        for (QAbstractSeries* s : v.chart()->series())
            if (auto* b = qobject_cast<QStackedBarSeries*>(s)) return b;
        return nullptr;
    }
    QLineSeries* line(ChartView& v) {
        for (QAbstractSeries* s : v.chart()->series())
            if (auto* l = qobject_cast<QLineSeries*>(s)) return l;
        return nullptr;
    }
    template <class A>
    A* axis(ChartView& v, Qt::Alignment a) {
        const auto list = v.chart()->axes(a == Qt::AlignLeft ? Qt::Vertical : Qt::Horizontal);
        return list.isEmpty() ? nullptr : qobject_cast<A*>(list.front());
    }
    void save(ChartView& v, const char* name) {
        v.resize(559, 377);   // the chart's design size
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QTest::qWait(50);   // the chart lays its new axes out from the event loop
        const QImage img = v.grab().toImage();
        QVERIFY(img.save(QStringLiteral("/tmp/quintaro-chart-%1.png").arg(name)));
        // Something besides the background was painted in the bar colours.
        int green = 0;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                if (img.pixelColor(x, y) == QColor(0, 128, 0)) ++green;
        QVERIFY2(green > 20, name);
    }

private slots:
    void initTestCase() {
        const std::string text = readWholeFile(QUINTARO_SOURCE_DIR "/data/draws-6of90.csv");
        m_history = parseDrawCsv(text).draws;
        QVERIFY(m_history.size() > 4000);
        std::vector<std::string> lines;
        for (int i = 0; i < 60; ++i) lines.push_back("Zeile" + std::to_string(i));
        lines[0] = "Häufigkeit der gezogenen Zahlen";
        lines[1] = "Ziehungen";
        lines[2] = "Durchschnittliche Quersumme";
        m_messages.replace(lines);
    }

    void frequencyBarsInTwoColoursWithTheChanceLine() {
        ChartModel model;
        ChartView v(model);
        frequencyStatistic(model, m_history, m_history.front().Datum, m_history.back().Datum,
                           m_messages, true);
        v.refresh();
        QStackedBarSeries* s = bars(v);
        QVERIFY(s);
        QCOMPARE(s->count(), 2);   // red primes, green others
        QBarSet *red = nullptr, *green = nullptr;
        for (QBarSet* set : s->barSets()) (set->color() == QColor(255, 0, 0) ? red : green) = set;
        QVERIFY(red && green);
        QCOMPARE(green->color(), QColor(0, 128, 0));
        QCOMPARE(red->count(), 90);
        QCOMPARE(red->at(0), 0.0);                              // 1 is no prime
        QCOMPARE(red->at(1), model.Series2.bars[1].y);          // 2
        QCOMPARE(green->at(0), model.Series2.bars[0].y);
        QCOMPARE(green->at(1), 0.0);
        QVERIFY(!s->isLabelsVisible());
        // The legend names the two colours; the chance line is not in it.
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QVERIFY(v.chart()->legend()->isVisible());
        QStringList shown;
        for (QLegendMarker* marker : v.chart()->legend()->markers())
            if (marker->isVisible()) shown << marker->label();
        QCOMPARE(shown, (QStringList{QString::fromUtf8("übrige Zahlen"), QStringLiteral("Primzahlen")}));

        auto* left = axis<QValueAxis>(v, Qt::AlignLeft);
        QVERIFY(left);
        // The scale starts below the smallest bar, so that it shows; the
        // range read back by the calculation stays as the statistic set it.
        QVERIFY(left->min() < model.leftAxis.minimum);
        QVERIFY(left->min() >= 0);
        QCOMPARE(left->max(), model.leftAxis.maximum);
        auto* bottom = axis<QCategoryAxis>(v, Qt::AlignBottom);
        QVERIFY(bottom);
        QVERIFY(bottom->titleText().contains("Zahlen&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Ziehungen:&nbsp;4202"));
        QVERIFY(bottom->titleText().contains("<br>Zufall:&nbsp;erwartet"));
        QVERIFY(bottom->categoriesLabels().contains("10"));
        QVERIFY(line(v));
        QCOMPARE(line(v)->at(1).y(), model.expectedLine[0]);
        save(v, "frequency");
    }

    void eachChartKindDraws() {
        ChartModel model;
        ChartView v(model);
        const double a = m_history[m_history.size() - 300].Datum, b = m_history.back().Datum;
        struct Kind {
            const char* name;
            std::function<void()> fill;
            int sets;
        } kinds[] = {
            {"overdue", [&] { overdueStatistic(model, m_history, a, b, m_messages); }, 2},
            {"crosssum", [&] { crossSumStatistic(model, m_history, a, b, m_messages); }, 1},
            {"pairs", [&] { groupStatistic(model, m_history, a, b, 2, m_messages); }, 1},
            {"quads", [&] { groupStatistic(model, m_history, a, b, 4, m_messages); }, 1},
            {"odd", [&] { propertyStatistic(model, m_history, a, b, DrawProperty::Odd, m_messages); }, 1},
        };
        for (auto& k : kinds) {
            k.fill();
            v.refresh();
            QVERIFY2(bars(v), k.name);
            QCOMPARE(bars(v)->count(), k.sets);
            QCOMPARE(bars(v)->barSets().front()->count(),
                     int(model.Series2.bars.back().x - model.Series2.bars.front().x) + 1);
            QVERIFY(!line(v));
            // Counts are whole numbers: so are the steps of the left axis.
            auto* left = axis<QValueAxis>(v, Qt::AlignLeft);
            QCOMPARE(left->tickType(), QValueAxis::TicksDynamic);
            QVERIFY2(left->tickInterval() >= 1 && left->tickInterval() == std::floor(left->tickInterval()), k.name);
            QCOMPARE(left->tickAnchor(), 0.0);
            save(v, k.name);
        }
        // Quads of a short window are counted once each: a scale of 0 and 1 only.
        groupStatistic(model, m_history, b - 20, b, 4, m_messages);
        v.refresh();
        QCOMPARE(axis<QValueAxis>(v, Qt::AlignLeft)->tickInterval(), 1.0);
        // The automatic axis of the cross sums covers the highest bar.
        crossSumStatistic(model, m_history, a, b, m_messages);
        v.refresh();
        double highest = 0;
        for (const ChartBar& bar : model.Series2.bars) highest = std::max(highest, bar.y);
        QVERIFY(axis<QValueAxis>(v, Qt::AlignLeft)->max() >= highest);
    }

    void inactiveOrEmptySeriesDrawsNoBars() {
        ChartModel model;
        ChartView v(model);
        QVERIFY(!bars(v));
        frequencyStatistic(model, m_history, 1, 2, m_messages);   // no draw: 0 .. 0
        v.refresh();
        QVERIFY(bars(v));
        QVERIFY(axis<QValueAxis>(v, Qt::AlignLeft)->max() > axis<QValueAxis>(v, Qt::AlignLeft)->min());
        model.Series2.active = false;
        ++model.revision;
        v.refresh();
        QVERIFY(!bars(v));
    }
};

QTEST_MAIN(ChartViewTest)
#include "ChartViewTest.moc"
