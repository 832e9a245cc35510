/*
 * Runs the Engines tab. ListBox1 shows the available engines through a TextListModel that attach()
 * creates; ListBox2 holds the chosen engines, handled through SortedList. attach() has to run
 * before connectHandlers(), because a list view has a selection model only once it has a model.
 * Each handler that changes the choice runs under guarded(), returns at once while a run is in
 * progress, and then calls refreshEngineCopy(), which rewrites Label3 and emits enginesChanged()
 * with the whole choice. setRunning() disables the buttons that change the choice for a run, and
 * afterwards gives the Load button back the state it had before.
 */
#include "enginestab.h"
#include "ui_submitUnit.h"

#include "doubleclickfilter.h"
#include "focusentryfilter.h"
#include "messages.h"
#include "namedlistloaddialog.h"
#include "namedlistsavedialog.h"
#include "namedlists.h"
#include "sortedlist.h"
#include "textlistmodel.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QListWidget>

namespace {

// The function-local static is built once on first use; BitBtn5Click() hands it to
// SortedList::setItems as the new choice.
const QStringList &majorEngines()
{
    static const QStringList names = {
        QStringLiteral("AOL NetFind"), QStringLiteral("Excite"),     QStringLiteral("HotBot"),
        QStringLiteral("Infoseek"),    QStringLiteral("Lycos"),      QStringLiteral("Lumaro Search"),
        QStringLiteral("Webcrawler"),  QStringLiteral("Alta Vista"), QStringLiteral("Yahoo"),
    };
    return names;
}

}  // namespace

EnginesTab::EnginesTab(QWidget *parent) : WorkbenchTab(parent)
{}

void EnginesTab::attach(Ui::Form1 *form, const WorkbenchContext &ctx)
{
    WorkbenchTab::attach(form, ctx);
    // The model is a child of the tab; ListBox1's rows are read and written through m_available,
    // not through the view.
    m_available = new TextListModel(this);
    ui->ListBox1->setModel(m_available);
}

void EnginesTab::connectHandlers()
{
    // `Label3` keeps the form's caption until the choice first changes.
    connect(ui->Button1, &QAbstractButton::clicked, this, &EnginesTab::Button1Click);
    connect(ui->Button2, &QAbstractButton::clicked, this, &EnginesTab::Button2Click);
    connect(ui->BitBtn5, &QAbstractButton::clicked, this, &EnginesTab::BitBtn5Click);
    connect(ui->Button3, &QAbstractButton::clicked, this, &EnginesTab::Button3Click);
    connect(ui->TransparentButton4, &QAbstractButton::clicked, this, &EnginesTab::TransparentButton4Click);
    connect(ui->TransparentButton3, &QAbstractButton::clicked, this, &EnginesTab::TransparentButton3Click);

    // The filter on ListBox1 moves the selected engines, and the filter on ListBox2 removes the
    // current row.
    connect(DoubleClickFilter::install(ui->ListBox1), &DoubleClickFilter::doubleClicked, this,
            &EnginesTab::ListBox1DblClick);
    connect(DoubleClickFilter::install(ui->ListBox2), &DoubleClickFilter::doubleClicked, this,
            &EnginesTab::ListBox2DblClick);
    // The count text follows selection changes rather than mouse clicks, so keyboard selection
    // updates label1 too.
    connect(ui->ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &EnginesTab::ListBox1Click);

    // When the focus enters the page control, label1 goes back to the count of available engines.
    connect(watchFocus(ui->PageControl1), &FocusEntryFilter::entered, this, &EnginesTab::PageControl1Enter);
}

QStringList EnginesTab::engines() const
{
    return SortedList::items(ui->ListBox2);
}

bool EnginesTab::inenglist(const QString &name) const
{
    return SortedList::contains(ui->ListBox2, name);
}

void EnginesTab::refreshEngineCopy()
{
    const QStringList chosen = engines();
    // Example: three chosen engines give "3 Engines to be submitted".
    ui->Label3->setText(QString::number(chosen.size()) + QStringLiteral(" Engines to be submitted"));
    emit enginesChanged(chosen);
}

void EnginesTab::Button1Click()
{
    guarded(m_ctx.window, [&] {
        if (listsLocked())
            return;
        // In the order of the list, so that equal names keep their order.
        const QItemSelectionModel *selection = ui->ListBox1->selectionModel();
        // Rows are walked by index and each is tested against the selection model, so the order in
        // which the user selected does not matter; names already chosen are skipped, so moving
        // twice adds nothing twice.
        for (int row = 0; row < m_available->count(); ++row) {
            const QString name = m_available->text(row);
            if (selection->isSelected(m_available->index(row)) && !inenglist(name))
                SortedList::insert(ui->ListBox2, name);
        }
        refreshEngineCopy();
    });
}

void EnginesTab::ListBox1DblClick()
{
    Button1Click();
}

void EnginesTab::Button2Click()
{
    guarded(m_ctx.window, [&] {
        if (listsLocked())
            return;
        // Every available engine replaces the choice; the count signal goes out before
        // enginesChanged(), and submitPageWanted() then asks for the Submit tab.
        SortedList::setItems(ui->ListBox2, m_available->items());
        emit engineCountShown(ui->ListBox2->count());
        refreshEngineCopy();
        emit submitPageWanted();
    });
}

void EnginesTab::BitBtn5Click()
{
    guarded(m_ctx.window, [&] {
        if (listsLocked())
            return;
        // Unlike Select All, the count here is emitted after refreshEngineCopy(), and no page
        // change is asked for.
        SortedList::setItems(ui->ListBox2, majorEngines());
        refreshEngineCopy();
        emit engineCountShown(ui->ListBox2->count());
    });
}

void EnginesTab::Button3Click()
{
    guarded(m_ctx.window, [&] {
        if (listsLocked())
            return;
        // After clearing, enginesChanged() carries an empty list and Label3 reads "0 Engines to be
        // submitted".
        ui->ListBox2->clear();
        refreshEngineCopy();
    });
}

void EnginesTab::ListBox2DblClick()
{
    guarded(m_ctx.window, [&] {
        // During a run even the refresh is left out: the run works the copy down.
        if (listsLocked())
            return;
        // currentRow() is -1 when no row is current; then nothing is removed, but the copy is
        // still refreshed.
        const int row = ui->ListBox2->currentRow();
        if (row >= 0)
            delete ui->ListBox2->takeItem(row);
        refreshEngineCopy();
    });
}

void EnginesTab::ListBox1Click()
{
    guarded(m_ctx.window, [&] {
        // Example: 2 selected out of 40 gives "2 of 40 items are selected".
        ui->label1->setText(QString::number(ui->ListBox1->selectionModel()->selectedIndexes().size())
                            + QStringLiteral(" of ") + QString::number(m_available->count())
                            + QStringLiteral(" items are selected"));
    });
}

void EnginesTab::setAvailableEngines(const QStringList &engines)
{
    // The selection goes first, as the user would see it cleared.
    ui->ListBox1->selectionModel()->clear();
    m_available->setItems(engines);
}

QStringList EnginesTab::availableEngines() const
{
    return m_available->items();
}

QString EnginesTab::availableCountText() const
{
    return QString::number(m_available->count()) + QStringLiteral(" Search Engines Available");
}

void EnginesTab::showAvailableEngines(const QStringList &engines)
{
    // Sorting is skipped when the input is already in order; label1 then reads, for example, "40
    // Search Engines Available".
    setAvailableEngines(SortedList::isSorted(engines) ? engines : SortedList::sorted(engines));
    ui->label1->setText(availableCountText());
}

void EnginesTab::PageControl1Enter()
{
    guarded(m_ctx.window, [&] { ui->label1->setText(availableCountText()); });
}

void EnginesTab::TransparentButton4Click()
{
    guarded(m_ctx.window, [&] {
        // Saving only reads the choice, so unlike Load it is not locked during a run; an empty
        // choice stops before the dialog is built.
        if (ui->ListBox2->count() == 0) {
            Messages::show(m_ctx.window,
                           QStringLiteral("You must select engines and move them to the engines to submit "
                                          "list before saving.  Whichever engines are in the Engines to "
                                          "Submit list will be saved."));
            return;
        }
        NamedListSaveDialog dialog(NamedListUse::engineLists(m_ctx.sitesDir()), engines(), m_ctx.window);
        dialog.exec();
    });
}

void EnginesTab::TransparentButton3Click()
{
    guarded(m_ctx.window, [&] {
        if (listsLocked())
            return;
        // With no stored engine list, the load dialog is never opened.
        if (!NamedListStore::engineLists(m_ctx.sitesDir()).hasNames()) {
            Messages::show(m_ctx.window, QStringLiteral("You cannot load an Engine List until you save one."));
            return;
        }
        NamedListLoadDialog dialog(NamedListUse::engineLists(m_ctx.sitesDir()), m_ctx.window);
        dialog.exec();
        // A load that failed or was cancelled keeps the choice.
        if (dialog.outcome().done && !listsLocked()) {
            SortedList::setItems(ui->ListBox2, dialog.outcome().items);
            refreshEngineCopy();
        }
    });
}

void EnginesTab::setRunning(bool running)
{
    if (running) {
        // Load's enabled state is recorded only when a run starts, and the list is cleared first
        // so that it holds one entry.
        m_lockedButtons.clear();
        m_lockedButtons.append({QPointer<QWidget>(ui->TransparentButton3), ui->TransparentButton3->isEnabled()});
    }
    for (QWidget *b : {static_cast<QWidget *>(ui->Button1), static_cast<QWidget *>(ui->Button2),
                       static_cast<QWidget *>(ui->BitBtn5), static_cast<QWidget *>(ui->Button3)})
        b->setEnabled(!running);
    for (const auto &entry : std::as_const(m_lockedButtons)) {
        // A QPointer turns null if its button was destroyed, and that entry is skipped; when the
        // run ends, the button gets its recorded state rather than simply being enabled.
        if (entry.first)
            entry.first->setEnabled(running ? false : entry.second);
    }
}
