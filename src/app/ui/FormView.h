#pragma once
// Shows one window's control table as Qt widgets (object name = control
// name), forwards user events to the controller and repaints from the control
// state. It holds no rule of its own.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "app/MainForm.h"

class QDate;
class QKeyEvent;
class QTimer;

namespace quintaro {

// A day count (days since 30 December 1899, the fraction dropped) as a QDate,
// and back.
QDate toQDate(double day);
double fromQDate(const QDate& d);

class FormView : public QObject {
    Q_OBJECT
public:
    // Builds the widgets of `form` into `root`. Controls whose parent is the
    // window itself are placed directly on `root`.
    FormView(MainForm& controller, Form& form, QWidget* root);

    // Control state -> widgets.
    void sync();
    QWidget* widget(const std::string& controlName) const;
    Form& form() { return m_form; }

    // Called after every event the view forwarded (the owner syncs all views
    // and may close a dialog).
    std::function<void()> afterEvent;
    // Called when a button with a modal result was clicked (dialogs).
    std::function<void(int modalResult)> closeWith;
    // Created for controls of kind Chart; the owner supplies it.
    static std::function<QWidget*(MainForm&, QWidget* parent)> chartFactory;
    static std::function<void(QWidget*)> chartRefresh;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* create(Control& c, QWidget* parent);
    QWidget* parentWidgetFor(const Control& c);
    void fire(Control& c, Event e);
    void syncOne(Control& c, QWidget* w);
    // Whether the key is the short-cut of one of the window's menu items.
    bool isMenuShortcut(const QKeyEvent& e) const;

    MainForm& m_ctl;
    Form& m_form;
    QWidget* m_root;
    std::map<std::string, QPointer<QWidget>> m_widgets;
    std::map<QObject*, std::string> m_names;        // widget -> control name
    std::map<std::string, QTimer*> m_timers;
    bool m_syncing = false;
};

QFont controlFont(const Control& c, const Form& f);

}  // namespace quintaro
