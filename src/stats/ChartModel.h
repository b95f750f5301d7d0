#pragma once
// The one bar chart of the "Diagramm" tab. The statistics fill it and the tip
// calculation reads it back, so its content after each statistic is exact.

#include <functional>
#include <string>
#include <vector>

#include "app/Control.h"
#include "app/MessageTable.h"

namespace quintaro {

struct ChartBar {
    double x = 0;
    double y = 0;
    Colour colour = Colour::Default;   // Red, Green, or Default (series colour)
    bool operator==(const ChartBar&) const = default;
};

struct ChartAxis {
    bool automatic = true;
    double minimum = 0;
    double maximum = 0;
    std::string title;
};

struct ChartSeries {
    bool active = true;
    bool marks = true;          // value marks on the bars
    std::vector<ChartBar> bars;  // ascending X
};

struct ChartModel {
    ChartSeries Series1;
    ChartSeries Series2;
    ChartAxis leftAxis;
    ChartAxis bottomAxis;
    // Optional overlay for the user who wants to see chance: the expected count
    // per bar as a line, and a caption line with a test of uniformity. Never
    // part of what the statistics hand to the tip calculation.
    std::vector<double> expectedLine;
    std::string extraCaption;
    // The caption's words come from the message table: the statistic leaves
    // how it composes them, so that a language switch can say them anew.
    std::function<std::string(const MessageTable&)> captionOf;
    // The bars of numbers 1..90 are red for primes, green for the others; the
    // legend names both (empty texts: no legend).
    bool primeColours = false;
    std::string primesLegend, othersLegend;
    unsigned revision = 0;      // bumped on every change, for the view

    // The common start of every statistic.
    void begin() {
        Series2.active = true;
        Series1.active = false;
        Series2.bars.clear();
        expectedLine.clear();
        extraCaption.clear();
        captionOf = nullptr;
        primeColours = false;
        ++revision;
    }
    // The caption and legend in the words of `texts`.
    void sayIn(const MessageTable& texts);
    void addBar(double x, double y, Colour c) { Series2.bars.push_back({x, y, c}); ++revision; }
    // Fixed left axis, set in the order Minimum 0, Maximum, Minimum.
    void setFixedLeftAxis(double smallest, double largest) {
        leftAxis.minimum = 0;
        leftAxis.maximum = largest;
        leftAxis.minimum = smallest;
        leftAxis.automatic = false;
        ++revision;
    }
    void setAutomaticLeftAxis() { leftAxis.automatic = true; ++revision; }
};

}  // namespace quintaro
