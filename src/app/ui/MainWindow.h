#pragma once
// The main window: shows Form1 through a FormView, builds the menu and the
// status bar, and implements the Host for the controller.

#include <QLabel>
#include <QMainWindow>
#include <QTranslator>
#include <memory>
#include <vector>

#include "app/MainForm.h"
#include "app/ui/FormView.h"

namespace quintaro {

// A panel of the status bar: a line too long for it ends in "…" and shows
// whole as the tool tip; it never widens the window.
class StatusPanel : public QLabel {
public:
    using QLabel::QLabel;
    void setFullText(const QString& text);
    QString fullText() const { return m_full; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void showElided();
    QString m_full;
};

// The code of Qt's own translations for one of the program's languages
// ("sp" -> "es", "cz" -> "cs").
QString qtLanguageCode(const std::string& programCode);

class MainWindow : public QMainWindow, public Host {
    Q_OBJECT
public:
    explicit MainWindow(StartOptions options, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainForm& controller() { return *m_ctl; }
    FormView& view() { return *m_view; }
    // Repaints every open view from the control state.
    void syncAll();
    // Runs the start-up sequence once (also called by the first show).
    void startUp();
    bool startedUp() const { return m_started; }

    // Host
    void processMessages() override;
    void repaint() override;
    void setBusyCursor(bool busy) override;
    ModalResult messageBox(const std::string& text, const std::string& caption, Buttons buttons) override;
    void showError(const std::string& text) override;
    std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& preset) override;
    ModalResult showModal(const std::string& window) override;
    std::optional<std::string> openFileDialog(const FileDialogRequest& r) override;
    std::optional<std::string> saveFileDialog(const FileDialogRequest& r) override;
    void playSound(const std::string& path) override;
    bool openDocument(const std::string& pathOrUrl) override;
    bool startProgram(const std::string& program, const std::vector<std::string>& args) override;
    HttpResponse httpGet(const HttpRequest& request) override;
    double now() override;
    void closeMainWindow() override;
    void showAnalysis() override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenu();
    void syncMenu();
    void applyWindowSize();
    void watchDrawFile();
    int clientHeight() const;
    // The client size into the window's control and the contents scaled to it.
    void followWindowSize();
    // Qt's own texts (standard buttons, file dialogs, print preview) in the
    // program's language.
    void applyQtLanguage();

    StartOptions m_options;
    std::unique_ptr<MainForm> m_ctl;
    QWidget* m_central = nullptr;
    FormView* m_view = nullptr;
    std::vector<FormView*> m_dialogViews;
    StatusPanel* m_panel0 = nullptr;
    StatusPanel* m_panel1 = nullptr;
    std::unique_ptr<QTranslator> m_qtTranslator;
    int m_qtLanguage = -1;
    std::map<std::string, QAction*> m_actions;
    std::map<std::string, QMenu*> m_menus;
    int m_busy = 0;
    bool m_started = false;
    bool m_closing = false;
    bool m_applyingSize = false;
};

}  // namespace quintaro
