#pragma once

// The "Analyse" window: the exact odds of the tip sheet beside random rows,
// and how much each row-only test of the calculation leaves of all rows and
// of the real draws. The counting runs on a thread of its own with a
// progress bar and a stop button; the window stays usable meanwhile.

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>

#include "evaluate/Odds.h"
#include "tips/ConstraintCount.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QThread;
class QTimer;
class QChartView;

namespace quintaro {

class MainForm;

class AnalysisWindow : public QDialog {
public:
    AnalysisWindow(MainForm& m, QWidget* parent = nullptr);
    ~AnalysisWindow() override;

    // Starts both computations, the odds first.
    void calculateAll();
    bool busy() const { return m_thread != nullptr; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    struct Page {
        QLabel* intro = nullptr;
        QTableWidget* table = nullptr;
        QChartView* chart = nullptr;
        QProgressBar* progress = nullptr;
        QPushButton* calculate = nullptr;
        QPushButton* stop = nullptr;
        QLabel* state = nullptr;
    };
    Page makePage(QWidget* tab, int introText);
    QString text(int line, const char* german) const;
    QString oneIn(double p) const;

    void calculateOdds(std::function<void()> then = {});
    void calculateConstraints();
    // Runs `work` on its own thread; `done` runs on the window's thread
    // afterwards unless the work was stopped.
    void run(Page& page, std::function<void(const Progress&)> work, std::function<void()> done);
    void setBusy(bool busy);
    void showOdds();
    void showConstraints();

    MainForm& m;
    QTabWidget* m_tabs = nullptr;
    Page m_odds, m_constraints;
    QThread* m_thread = nullptr;
    QTimer* m_poll = nullptr;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_done{0};   // per mille
    Page* m_running = nullptr;

    OddsResult m_oddsResult;
    RandomOdds m_random;
    ConstraintSettings m_settings;
    ConstraintCounts m_counts;
    PastDrawShares m_past;
};

}  // namespace quintaro
