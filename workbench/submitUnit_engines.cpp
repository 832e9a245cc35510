// Engines tab: the choice of engines to submit (ListBox2, copied to the Submit
// tab's ListBox3) and the saved engine lists.
#include "submitUnit.h"
#include "ui_submitUnit.h"

#include "engload.h"
#include "engsave.h"
#include "ledcounter.h"
#include "messages.h"
#include "namedlists.h"
#include "sortedlist.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QPointer>

#include <functional>
#include <memory>

namespace {

// A double click with the left button anywhere in a list (on an item or on the
// empty space below them). The list does nothing else with it.
// A double click on the list's area: the item under the mouse becomes the
// current one, and a click on empty space leaves no current item, so the
// handler acts on exactly what was double-clicked.
class DoubleClickFilter : public QObject
{
public:
    DoubleClickFilter(QListWidget *list, std::function<void()> callback, QObject *parent)
        : QObject(parent), m_list(list), m_callback(std::move(callback))
    {
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (QListWidgetItem *item = m_list->itemAt(mouse->position().toPoint()))
            m_list->setCurrentItem(item, QItemSelectionModel::NoUpdate);
        else
            m_list->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        m_callback();
        return true;
    }

private:
    QListWidget *m_list;
    std::function<void()> m_callback;
};

const QStringList &majorEngines()
{
    static const QStringList names = {
        QStringLiteral("AOL NetFind"), QStringLiteral("Excite"),   QStringLiteral("HotBot"),
        QStringLiteral("Infoseek"),    QStringLiteral("Lycos"),    QStringLiteral("Lumaro Search"),
        QStringLiteral("Webcrawler"),  QStringLiteral("Alta Vista"), QStringLiteral("Yahoo"),
    };
    return names;
}

} // namespace

void TForm1::connectEngines()
{
    // `Label3` keeps the form's caption until the choice first changes.
    connect(ui->Button1, &QAbstractButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QAbstractButton::clicked, this, &TForm1::Button2Click);
    connect(ui->BitBtn5, &QAbstractButton::clicked, this, &TForm1::BitBtn5Click);
    connect(ui->Button3, &QAbstractButton::clicked, this, &TForm1::Button3Click);
    connect(ui->TransparentButton4, &QAbstractButton::clicked, this, &TForm1::TransparentButton4Click);
    connect(ui->TransparentButton3, &QAbstractButton::clicked, this, &TForm1::TransparentButton3Click);

    new DoubleClickFilter(ui->ListBox1, [this] { ListBox1DblClick(); }, this);
    new DoubleClickFilter(ui->ListBox2, [this] { ListBox2DblClick(); }, this);
    connect(ui->ListBox1, &QListWidget::itemSelectionChanged, this, &TForm1::ListBox1Click);

    watchFocusEntry(ui->PageControl1, &TForm1::PageControl1Enter);
}

// Calls `handler` each time the focus of this window moves to a control inside
// `area` from a control outside it (or from none: the window's first focus).
// Focus that goes to another window and comes back does not count, since the
// window's own focus control did not change.
void TForm1::watchFocusEntry(QWidget *area, void (TForm1::*handler)())
{
    auto previous = std::make_shared<QPointer<QWidget>>();
    connect(qApp, &QApplication::focusChanged, this, [this, area, handler, previous](QWidget *, QWidget *now) {
        if (!now || now->window() != this)
            return;
        const QWidget *before = previous->data();
        *previous = now;
        auto inside = [area](const QWidget *w) { return w && (w == area || area->isAncestorOf(w)); };
        if (inside(now) && !inside(before))
            (this->*handler)();
    });
}

bool TForm1::listsLocked() const
{
    return isRunning();
}

bool TForm1::inenglist(const QString &name) const
{
    return SortedList::contains(ui->ListBox2, name);
}

void TForm1::refreshEngineCopy()
{
    const QStringList engines = SortedList::items(ui->ListBox2);
    ui->ListBox3->clear();
    ui->ListBox3->addItems(engines);
    ui->Label3->setText(QString::number(engines.size()) + QStringLiteral(" Engines to be submitted"));
}

void TForm1::Button1Click()
{
    guarded(this, [&] {
        if (listsLocked())
            return;
        for (int i = 0; i < ui->ListBox1->count(); ++i) {
            const QListWidgetItem *item = ui->ListBox1->item(i);
            if (item->isSelected() && !inenglist(item->text()))
                SortedList::insert(ui->ListBox2, item->text());
        }
        refreshEngineCopy();
    });
}

void TForm1::ListBox1DblClick()
{
    Button1Click();
}

void TForm1::Button2Click()
{
    guarded(this, [&] {
        if (listsLocked())
            return;
        SortedList::setItems(ui->ListBox2, SortedList::items(ui->ListBox1));
        ui->Label2->setText(QStringLiteral("Engines to Submit:"));
        ui->ledn1->setValue(ui->ListBox2->count());
        refreshEngineCopy();
        // A switch made by the program, not by the user: the tab-change
        // handler (which takes over the site combo's text) does not run.
        QScopedValueRollback<bool> quiet(m_switchingPage, true);
        ui->PageControl1->setCurrentWidget(ui->TabSheet3);
    });
}

void TForm1::BitBtn5Click()
{
    guarded(this, [&] {
        if (listsLocked())
            return;
        SortedList::setItems(ui->ListBox2, majorEngines());
        refreshEngineCopy();
        ui->Label2->setText(QStringLiteral("Engines to Submit:"));
        ui->ledn1->setValue(ui->ListBox2->count());
    });
}

void TForm1::Button3Click()
{
    guarded(this, [&] {
        if (listsLocked())
            return;
        ui->ListBox2->clear();
        refreshEngineCopy();
    });
}

void TForm1::ListBox2DblClick()
{
    guarded(this, [&] {
        // During a run even the refresh is left out: the run works the copy down.
        if (listsLocked())
            return;
        const int row = ui->ListBox2->currentRow();
        if (row >= 0)
            delete ui->ListBox2->takeItem(row);
        refreshEngineCopy();
    });
}

void TForm1::ListBox1Click()
{
    guarded(this, [&] {
        ui->label1->setText(QString::number(ui->ListBox1->selectedItems().size()) + QStringLiteral(" of ")
                            + QString::number(ui->ListBox1->count()) + QStringLiteral(" items are selected"));
    });
}

void TForm1::PageControl1Enter()
{
    guarded(this, [&] {
        ui->label1->setText(QString::number(ui->ListBox1->count()) + QStringLiteral(" Search Engines Available"));
    });
}

void TForm1::TransparentButton4Click()
{
    guarded(this, [&] {
        if (ui->ListBox2->count() == 0) {
            Messages::show(this, QStringLiteral("You must select engines and move them to the engines to submit "
                                                "list before saving.  Whichever engines are in the Engines to "
                                                "Submit list will be saved."));
            return;
        }
        Tsaveeng dialog(sitesDir(), SortedList::items(ui->ListBox2), this);
        dialog.exec();
    });
}

void TForm1::TransparentButton3Click()
{
    guarded(this, [&] {
        if (listsLocked())
            return;
        if (!NamedListStore::engineLists(sitesDir()).hasNames()) {
            Messages::show(this, QStringLiteral("You cannot load an Engine List until you save one."));
            return;
        }
        Tloadeng dialog(sitesDir(), this);
        dialog.exec();
        // A load that failed or was cancelled keeps the choice.
        if (dialog.loaded() && !listsLocked()) {
            SortedList::setItems(ui->ListBox2, dialog.engines());
            refreshEngineCopy();
        }
    });
}
