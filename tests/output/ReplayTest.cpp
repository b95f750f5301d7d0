#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "output/Replay.h"
#include "support/ScriptedHost.h"

using namespace quintaro;

namespace {

TipProvenance withRead(std::vector<ReadSetting> read) {
    TipProvenance p{1, "hash", "2026-05-23", "2026-05-23", "2.1", std::move(read), DrawFingerprint{}};
    return p;
}

std::vector<std::string> told(const ReplayResult& r) {
    test::ScriptedHost host;
    MainForm m(host);
    std::vector<std::string> out;
    for (const ReplayChange& c : r.changed) out.push_back(describeChange(c, m.form1, ReplayWords{}));
    return out;
}

}  // namespace

TEST(Replay, NamesEachSettingReadOnBothSidesAndEveryLockedRow) {
    const TipProvenance saved = withRead({{"CheckBox2", "1"}, {"UpDown12", "30"}, {"UpDown1", "50"},
                                          {"DateTimePicker2", "1997-12-03"}, {"Row3", "1.2.3.4.5.6"},
                                          {"Row5", "7.8.9.10.11.12"}});
    // X % is no longer read (its box is off: the box is named), the cross sum
    // and the window changed, row 3 is no longer locked, row 5 holds other
    // numbers, row 7 is locked now.
    const TipProvenance now = withRead({{"CheckBox2", "0"}, {"UpDown1", "60"}, {"DateTimePicker2", "2020-01-01"},
                                        {"Row5", "7.8.9.10.11.13"}, {"Row7", "2.4.6.8.10.12"}});
    const ReplayResult r = compareReplay(saved, {}, {}, now, {});
    EXPECT_TRUE(r.same());
    EXPECT_FALSE(r.olderLine());
    EXPECT_EQ(told(r), (std::vector<std::string>{
                           "Zahlen die besonders oft gezogen wurden bevorzugen (CheckBox2): saved on, now off",
                           "Quersummen von … bis … im Tipp zulassen (UpDown1): saved 50, now 60",
                           "start of the analysis window (DateTimePicker2): saved 1997-12-03, now 2020-01-01",
                           "locked row 3: saved 1 2 3 4 5 6, now not locked",
                           "locked row 5: saved 7 8 9 10 11 12, now 7 8 9 10 11 13",
                           "locked row 7: saved not locked, now 2 4 6 8 10 12",
                       }));
    EXPECT_TRUE(compareReplay(saved, {}, {}, saved, {}).changed.empty());
}

TEST(Replay, AnOlderLineIsComparedOnItsHashNewestDrawAndVersion) {
    const TipProvenance old{1, "aaaa", "2026-05-23", "2026-05-23", "2.0", {}, {}};
    TipProvenance now = withRead({});
    now.settings = "bbbb";
    now.newest = "2026-05-26";
    const ReplayResult r = compareReplay(old, {}, {}, now, {});
    EXPECT_TRUE(r.olderLine());
    EXPECT_EQ(told(r), (std::vector<std::string>{"settings: saved aaaa, now bbbb",
                                                 "newest draw: saved 2026-05-23, now 2026-05-26",
                                                 "version: saved 2.0, now 2.1"}));
}
