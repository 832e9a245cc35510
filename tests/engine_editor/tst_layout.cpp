// The main window's pages at their start size: no caption, button or edit is
// cut off, and the category rows stand readable in their scroll box. With
// LUMARO_SCREENSHOT_DIR set, each page is also saved as a picture there.
#include "editorfixture.h"

#include "aboutlm.h"
#include "addfields.h"
#include "lengine.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>

namespace {

// Why a visible control is cut off; empty when it is not.
QString clipped(QWidget *w)
{
    // A label with no text cannot be cut off, so it passes at once. A word-wrapped label must be
    // at least as tall as its text needs at its current width. For example, a label 100 wide whose
    // text wraps to three lines of 16 px needs 48 px, so a height of 40 fails. A label that does
    // not wrap is measured against its size hint in both directions.
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty())
            return QString();
        if (label->wordWrap()) {
            if (label->height() < label->heightForWidth(label->width()))
                return QStringLiteral("wrapped text taller than its label");
        } else if (label->width() < label->sizeHint().width() || label->height() < label->sizeHint().height()) {
            return QStringLiteral("text wider or taller than its label");
        }
    } else if (qobject_cast<QAbstractButton *>(w)
               || (qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget()))) {
        const QSize need = w->minimumSizeHint();
        if (w->width() < need.width() || w->height() < need.height())
            return QStringLiteral("smaller than it needs");
    }
    // Within its parent, unless the parent scrolls it.
    QWidget *parent = w->parentWidget();
    // geometry() is in the parent's coordinates and rect() starts at the parent's origin, so
    // containment means the child lies wholly inside its parent. The check is skipped when the
    // parent's parent is a QScrollArea, which is the case for the widget placed in a scroll area's
    // viewport: that content may be larger than the viewport and is scrolled through it.
    if (parent && !qobject_cast<QScrollArea *>(parent->parentWidget()) && !parent->rect().contains(w->geometry()))
        return QStringLiteral("outside its parent");
    return QString();
}

}  // namespace

class TestLayout : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before any test function, so every page and dialog is built on a prepared editor.
    void initTestCase() { prepareEditor(); }
    void pagesFit_data();
    void pagesFit();
    void dialogsFit();
};

void TestLayout::pagesFit_data()
{
    // Each row is a tab index on PageControl2; the row name is only the label shown in the test
    // output.
    QTest::addColumn<int>("page");
    QTest::newRow("Engine Data") << 0;
    QTest::newRow("Field Translations") << 1;
    QTest::newRow("Category Translations") << 2;
    QTest::newRow("Create / Test") << 3;
}

void TestLayout::pagesFit()
{
    QFETCH(int, page);
    EditorBase base;
    auto w = base.open();
    auto *pages = control<QTabWidget>(w.get(), QStringLiteral("PageControl2"));
    pages->setCurrentIndex(page);
    // Lets pending layout and resize events run, so sizes are measured after the newly shown tab
    // has been laid out.
    QApplication::processEvents();
    QWidget *shown = pages->currentWidget();

    QStringList faults;
    // findChildren searches the whole tree below the page. Widgets hidden relative to the page,
    // such as those on other tabs, are not judged.
    for (QWidget *c : shown->findChildren<QWidget *>()) {
        if (!c->isVisibleTo(shown))
            continue;
        // Category rows scrolled out of sight are not cut off.
        const QString why = clipped(c);
        if (!why.isEmpty())
            faults << QString::fromLatin1(c->metaObject()->className()) + QLatin1Char(' ') + c->objectName()
                    + QStringLiteral(": ") + why;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

    // Index 2 is the Category Translations row, whose category edits sit in ScrollBox1.
    if (page == 2) {
        auto *scroll = control<QScrollArea>(w.get(), QStringLiteral("ScrollBox1"));
        // Several rows are in sight at once, and the last one can be scrolled to.
        QVERIFY(scroll->viewport()->height() > 8 * control<QLineEdit>(scroll, QStringLiteral("Edit9"))->height());
        QWidget *last = control<QLineEdit>(scroll, QStringLiteral("Edit156"));
        // Edit156 is used as the last row. Events are processed so that the scroll takes effect
        // before its position is read.
        scroll->ensureWidgetVisible(last);
        QApplication::processEvents();
        // The edit's corner is mapped into viewport coordinates, and its whole rectangle must then
        // lie inside the viewport.
        const QPoint at = last->mapTo(scroll->viewport(), QPoint(0, 0));
        QVERIFY(scroll->viewport()->rect().contains(QRect(at, last->size())));
    }

    const QString dir = qEnvironmentVariable("LUMARO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QStringLiteral("/forgewright-page%1.png").arg(page + 1));
}

void TestLayout::dialogsFit()
{
    EditorBase base;
    auto w = base.open();
    // Each dialog is built on the stack with the main window as its parent, and all three are
    // checked in turn by the same loop.
    TExtraFields extra(w.get());
    Tengineload load(base.path(QStringLiteral("data")), nullptr, w.get());
    TAbout about(nullptr, w.get());
    const QList<QDialog *> dialogs{&extra, &load, &about};
    for (QDialog *d : dialogs) {
        d->show();
        QApplication::processEvents();
        QStringList faults;
        for (QWidget *c : d->findChildren<QWidget *>()) {
            // Only children visible relative to the dialog are measured; hidden ones count as
            // fine.
            const QString why = c->isVisibleTo(d) ? clipped(c) : QString();
            if (!why.isEmpty())
                faults << c->objectName() + QStringLiteral(": ") + why;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(d->windowTitle() + QStringLiteral(": ") + faults.join(QLatin1Char(';'))));
        const QString dir = qEnvironmentVariable("LUMARO_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            d->grab().save(dir + QStringLiteral("/forgewright-%1.png").arg(d->objectName()));
        // Each dialog is hidden before the next is shown, so only one is open at a time.
        d->hide();
    }
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
