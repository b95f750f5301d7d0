// The layout as a user meets it: every caption fits its control in each of
// the ten languages at the design size, a stored window size is applied to
// the contents at start-up exactly as a resize by hand, and shrinking and
// growing back restores every control.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/LanguageLoader.h"
#include "app/ui/FormView.h"
#include "app/ui/MainWindow.h"
#include "ui/UiSupport.h"

using namespace quintaro;

namespace {

QString plain(QString t) {
    t.remove(QLatin1Char('&'));
    return t;
}

// Whether a control can be seen at all: it and every container above it are
// visible, and no hidden tab holds it.
bool shown(const Form& f, const Control& c) {
    for (const Control* p = &c; p; p = p->parent.empty() ? nullptr : f.find(p->parent)) {
        if (!p->visible) return false;
        if (p->kind == Kind::TabSheet && !p->tabVisible) return false;
        if (p == &f.self()) break;
    }
    return true;
}

// Every caption of `form` (built into `root`) that does not fit its control,
// as "Control: reason". The shipped font's metrics decide.
QStringList captionsThatDoNotFit(const Form& form, QWidget* root, int width) {
    QStringList problems;
    auto fail = [&](const Control& c, const QString& why) {
        problems << QString::fromStdString(form.name() + "." + c.name) + ": " + why;
    };
    for (const Control& c : form.controls()) {
        // Menus use the desktop's menu font; the menu bar is checked as a whole.
        if (&c == &form.self() || c.kind == Kind::MenuItem || !shown(form, c)) continue;
        QWidget* w = root->findChild<QWidget*>(QString::fromStdString(c.name));
        if (!w) continue;
        const QFontMetrics fm(w->font());
        if (QFontInfo(w->font()).family() != QLatin1String("Liberation Sans"))
            fail(c, "font " + QFontInfo(w->font()).family());
        if (auto* l = qobject_cast<QLabel*>(w); l && c.kind == Kind::Label && !l->text().isEmpty()) {
            const QRect cr = l->contentsRect();
            if (l->wordWrap()) {
                if (c.geom.h > 8 * c.geom.w) continue;   // the banners: one letter per line
                const QRect need = fm.boundingRect(QRect(0, 0, cr.width(), 10000), Qt::TextWordWrap, l->text());
                if (need.height() > cr.height())
                    fail(c, QString("\"%1\" needs %2 px height, has %3").arg(l->text()).arg(need.height()).arg(cr.height()));
                continue;
            }
            const int tw = fm.horizontalAdvance(l->text());
            if (tw > cr.width()) fail(c, QString("\"%1\" needs %2 px, has %3").arg(l->text()).arg(tw).arg(cr.width()));
            // No other control of the same parent may cover a word of the text
            // (a run of blanks may leave room for a spinner).
            const QRect g = l->geometry();
            const int left = (l->alignment() & Qt::AlignRight) ? g.right() + 1 - std::min(tw, g.width()) : g.x();
            const QString text = l->text();
            for (int i = 0; i < text.size();) {
                if (text[i] == QLatin1Char(' ')) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < text.size() && text[j] != QLatin1Char(' ')) ++j;
                const int x0 = left + fm.horizontalAdvance(text.left(i)), x1 = left + fm.horizontalAdvance(text.left(j));
                const QRect word(x0, g.center().y() - fm.height() / 2 + 1, x1 - x0, fm.height() - 2);
                for (QObject* o : l->parentWidget()->children()) {
                    auto* s = qobject_cast<QWidget*>(o);
                    if (!s || s == l || qobject_cast<QLabel*>(s) || !form.find(s->objectName().toStdString())) continue;
                    const Control& sc = *form.find(s->objectName().toStdString());
                    if (!shown(form, sc) || sc.kind == Kind::Panel || sc.kind == Kind::GroupBox) continue;
                    if (s->geometry().intersects(word))
                        fail(c, QString("\"%1\" is covered by %2").arg(text.mid(i, j - i), s->objectName()));
                }
                i = j;
            }
        } else if (auto* b = qobject_cast<QCheckBox*>(w); b && !b->text().isEmpty()) {
            if (b->sizeHint().width() > b->width())
                fail(c, QString("\"%1\" needs %2 px, has %3").arg(b->text()).arg(b->sizeHint().width()).arg(b->width()));
        } else if (auto* r = qobject_cast<QRadioButton*>(w); r && !r->text().isEmpty()) {
            if (r->sizeHint().width() > r->width())
                fail(c, QString("\"%1\" needs %2 px, has %3").arg(r->text()).arg(r->sizeHint().width()).arg(r->width()));
        } else if (auto* p = qobject_cast<QPushButton*>(w); p && !p->text().isEmpty()) {
            const int margins = p->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, p) +
                                2 * p->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, p);
            const int need = fm.horizontalAdvance(plain(p->text())) + margins;
            if (need > p->width()) fail(c, QString("\"%1\" needs %2 px, has %3").arg(p->text()).arg(need).arg(p->width()));
        } else if (auto* t = qobject_cast<QToolButton*>(w); t && !t->text().isEmpty() &&
                                                          t->toolButtonStyle() != Qt::ToolButtonIconOnly) {
            int need = fm.horizontalAdvance(plain(t->text())) + 6;
            if (t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) need += t->iconSize().width() + 4;
            if (need > t->width()) fail(c, QString("\"%1\" needs %2 px, has %3").arg(t->text()).arg(need).arg(t->width()));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            const int need = QFontMetrics(g->font()).horizontalAdvance(g->title()) + 16;
            if (!g->title().isEmpty() && need > g->width())
                fail(c, QString("\"%1\" needs %2 px, has %3").arg(g->title()).arg(need).arg(g->width()));
            for (auto* rb : g->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
                if (rb->sizeHint().width() > g->width() - 16)
                    fail(c, QString("item \"%1\" needs %2 px, has %3").arg(rb->text()).arg(rb->sizeHint().width()).arg(g->width() - 16));
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            const int need = tabs->tabBar()->sizeHint().width();
            if (need > tabs->width()) fail(c, QString("tab titles need %1 px, have %2").arg(need).arg(tabs->width()));
        }
    }
    // A dialog's title beside the title bar's icon and buttons, in the bold
    // font window managers draw titles in (measured under openbox).
    if (form.name() != "Form1") {
        QFont bold = QApplication::font();
        bold.setBold(true);
        const int need = QFontMetrics(bold).horizontalAdvance(QString::fromStdString(form.self().caption)) + 110;
        if (need > width) problems << QString::fromStdString(form.name()) + ": title needs " + QString::number(need);
    }
    return problems;
}

using Geometries = std::map<QString, std::pair<QRect, int>>;

// Place and font size of every control on the tabs.
Geometries geometries(MainWindow& window) {
    Geometries g;
    for (QWidget* w : window.findChild<QWidget*>("PageControl1")->findChildren<QWidget*>())
        if (window.controller().form1.find(w->objectName().toStdString()))
            g[w->objectName()] = {w->geometry(), w->font().pointSize()};
    return g;
}

QStringList differences(const Geometries& a, const Geometries& b) {
    QStringList out;
    for (const auto& [name, v] : a) {
        auto it = b.find(name);
        if (it == b.end()) out << name + " missing";
        else if (it->second != v)
            out << QString("%1: (%2,%3 %4x%5 %6pt) vs (%7,%8 %9x%10 %11pt)")
                       .arg(name).arg(v.first.x()).arg(v.first.y()).arg(v.first.width()).arg(v.first.height())
                       .arg(v.second).arg(it->second.first.x()).arg(it->second.first.y())
                       .arg(it->second.first.width()).arg(it->second.first.height()).arg(it->second.second);
    }
    return out;
}

}  // namespace

class LayoutWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<MainWindow> m_w;

    MainForm& ctl() { return m_w->controller(); }
    // Resizes the window so that its client area (tabs and status bar) is h high.
    void resizeClientTo(MainWindow& w, int width, int h) {
        const int extra = w.height() - (w.centralWidget()->height() + w.statusBar()->height());
        w.resize(width, h + extra);
        QTRY_COMPARE(w.controller().Groesse, h);
    }

private slots:
    void init() { QVERIFY(uitest::startWindowIn(m_home, m_w)); }
    void cleanup() { uitest::stopWindow(m_home, m_w); }

    void everyCaptionFitsInEveryLanguage() {
        QStringList problems;
        for (const Language& lang : kLanguages) {
            m_w->findChild<QAction*>(lang.menuItem)->trigger();
            m_w->syncAll();
            for (const QString& p : captionsThatDoNotFit(ctl().form1, m_w.get(), m_w->width()))
                problems << QString(lang.code) + " " + p;
            if (m_w->menuBar()->sizeHint().width() > ctl().form1.self().geom.w)
                problems << QString(lang.code) + " menu needs " + QString::number(m_w->menuBar()->sizeHint().width());
            for (Form* f : ctl().windows()) {
                if (f == &ctl().form1 || f == &ctl().form4) continue;   // Form4 is the printed page
                QDialog dlg(m_w.get());
                dlg.setFixedSize(f->self().geom.w, f->self().geom.h);
                FormView view(ctl(), *f, &dlg);
                for (const QString& p : captionsThatDoNotFit(*f, &dlg, f->self().geom.w))
                    problems << QString(lang.code) + " " + p;
            }
        }
        for (const QString& p : problems) fprintf(stderr, "%s\n", qPrintable(p));
        QVERIFY2(problems.isEmpty(), qPrintable(QString::number(problems.size()) + " captions do not fit"));
    }

    void shrinkingAndGrowingBackRestoresEveryControl() {
        const Geometries design = geometries(*m_w);
        const int w = m_w->width(), h = ctl().Groesse;
        for (int to : {h * 7 / 10, h * 137 / 100, h * 9 / 10, h * 113 / 100, h * 61 / 100})
            resizeClientTo(*m_w, w, to);
        resizeClientTo(*m_w, w, h);
        QStringList diff = differences(design, geometries(*m_w));
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join("\n")));
    }

    void restartAtAStoredSizeEqualsALiveResizeToIt() {
        const Geometries design = geometries(*m_w);
        const int h = ctl().Groesse * 3 / 2;
        resizeClientTo(*m_w, m_w->width() * 3 / 2, h);
        const QSize outer = m_w->size();
        const Geometries live = geometries(*m_w);
        QVERIFY(live != design);
        m_w->close();   // stores the size
        m_w.reset();

        m_w = uitest::startWindow(m_home.path());
        QVERIFY(m_w);
        QCOMPARE(ctl().Groesse, h);
        QCOMPARE(m_w->size(), outer);
        QStringList diff = differences(live, geometries(*m_w));
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join("\n")));
    }

    // Saved when QUINTARO_SHOTS names a folder: three sizes, four languages.
    void screenshotsAtThreeSizesInFourLanguages() {
        const QByteArray dir = qgetenv("QUINTARO_SHOTS");
        if (dir.isEmpty()) QSKIP("set QUINTARO_SHOTS to a folder to save screenshots");
        auto* tabs = m_w->findChild<QTabWidget*>("PageControl1");
        const int w = m_w->width(), h = ctl().Groesse;
        for (const char* lang : {"Deutsch1", "Englisch1", "Russisch1", "Franzsisch1"}) {
            m_w->findChild<QAction*>(lang)->trigger();
            for (int percent : {80, 100, 140}) {
                resizeClientTo(*m_w, w * percent / 100, h * percent / 100);
                for (int tab : {0, 2, 4}) {
                    tabs->setCurrentIndex(tab);
                    QTest::qWait(30);
                    QVERIFY(m_w->grab().save(QString("%1/%2-%3-tab%4.png")
                                                 .arg(QString::fromLocal8Bit(dir), lang).arg(percent).arg(tab)));
                }
            }
            resizeClientTo(*m_w, w, h);
        }
    }
};

QTEST_MAIN(LayoutWindowTest)
#include "LayoutWindowTest.moc"
