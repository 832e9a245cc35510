/*
 * Runs the Submit tab: it keeps the list of sites to submit (ListBox4), mirrors the engines chosen
 * elsewhere into ListBox3, and saves and loads named batch lists of sites. attach creates the
 * RunPanel and SubmitReports children and must come before connectHandlers, which wires the tab's
 * own buttons and focus watches and then theirs. The Add, Remove, Load List and focus-entry
 * handlers check the run lock from the context before changing ListBox4. While a run is in
 * progress, setRunning disables the three buttons that change the sites, and when it ends it
 * restores each one to the enabled state it had at the start.
 */
#include "submittab.h"
#include "ui_submitUnit.h"

#include "combotext.h"
#include "focusentryfilter.h"
#include "ledcounter.h"
#include "namedlistloaddialog.h"
#include "namedlistsavedialog.h"
#include "messages.h"
#include "namedlists.h"
#include "plainlist.h"
#include "profilestore.h"
#include "runpanel.h"
#include "sortedlist.h"
#include "submitreports.h"

#include <QListWidget>

namespace {

// Compared as whole text: a URL exactly equal to this counts as no URL, while a longer one that
// starts with it is used as it is.
const QString kNoPage = QStringLiteral("http://");  // a site URL with no page entered

// Gives an editable combo box new items and keeps the text of its edit line.
void replaceItemsKeepText(QComboBox *combo, const QStringList &items)
{
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    // The text is read before clear() and set again after the items are added, so reloading the
    // stored sites keeps what was typed.
    setComboEditText(combo, text);
}

}  // namespace

SubmitTab::SubmitTab(QWidget *parent) : WorkbenchTab(parent)
{}

void SubmitTab::attach(Ui::Form1 *form, const WorkbenchContext &ctx)
{
    WorkbenchTab::attach(form, ctx);
    // Both children are parented to the tab and get the same ui and context; runningChanged drives
    // setRunning.
    m_run = new RunPanel(this);
    m_run->attach(form, ctx);
    connect(m_run, &RunPanel::runningChanged, this, &SubmitTab::setRunning);
    m_reports = new SubmitReports(this);
    m_reports->attach(form, ctx);
}

void SubmitTab::connectHandlers()
{
    connect(ui->siestosubmitaddb, &QAbstractButton::clicked, this, &SubmitTab::siestosubmitaddbClick);
    connect(ui->TransparentButton1, &QAbstractButton::clicked, this, &SubmitTab::sitestosubmitRemovebClick);
    connect(ui->BitBtn9, &QAbstractButton::clicked, this, &SubmitTab::BitBtn9Click);
    connect(ui->BitBtn10, &QAbstractButton::clicked, this, &SubmitTab::BitBtn10Click);
    // Focus entering the whole tab queues the site's URL; focus entering the combo reloads its
    // stored sites.
    connect(watchFocus(this), &FocusEntryFilter::entered, this, &SubmitTab::TabSheet3Enter);
    connect(watchFocus(ui->sitestosubmitcb), &FocusEntryFilter::entered, this, &SubmitTab::sitestosubmitcbEnter);
    m_run->connectHandlers();
    m_reports->connectHandlers();
}

QStringList SubmitTab::sites() const
{
    return SortedList::items(ui->ListBox4);
}

bool SubmitTab::insitelist(const QString &text) const
{
    return SortedList::contains(ui->ListBox4, text);
}

void SubmitTab::showEngines(const QStringList &engines)
{
    ui->ListBox3->clear();
    ui->ListBox3->addItems(engines);
}

void SubmitTab::showEngineCount(int count)
{
    ui->Label2->setText(QStringLiteral("Engines to Submit:"));
    ui->ledn1->setValue(count);
}

void SubmitTab::pageChanged()
{
    // The URL is read from the Site Data tab through m_ctx.site; an empty or bare kNoPage URL
    // leaves the combo's text alone.
    const QString u = m_ctx.site->siteUrl();
    if (!u.isEmpty() && u != kNoPage) {
        setComboEditText(ui->sitestosubmitcb, u);
    }
    showEngineCount(ui->ListBox3->count());
}

void SubmitTab::setRunning(bool running)
{
    // At a start, each button's enabled state is recorded before it is disabled; at the end, each
    // one gets that state back. Example: a BitBtn9 that was disabled before the run stays disabled
    // after it.
    if (running) {
        m_lockedButtons.clear();
        // The casts give the initializer list a single element type, since the three buttons are
        // declared with different widget classes.
        for (QWidget *b : {static_cast<QWidget *>(ui->siestosubmitaddb), static_cast<QWidget *>(ui->TransparentButton1),
                           static_cast<QWidget *>(ui->BitBtn9)})
            m_lockedButtons.append({QPointer<QWidget>(b), b->isEnabled()});
    }
    for (const auto &entry : std::as_const(m_lockedButtons)) {
        // QPointer becomes null when its button is destroyed, so a deleted button is skipped.
        if (entry.first)
            entry.first->setEnabled(running ? false : entry.second);
    }
}

void SubmitTab::TabSheet3Enter()
{
    guarded(m_ctx.window, [&] {
        if (listsLocked())
            return;
        const QString u = m_ctx.site->siteUrl();
        if (!u.isEmpty() && !insitelist(u) && u != kNoPage)
            SortedList::insert(ui->ListBox4, u);
    });
}

void SubmitTab::sitestosubmitcbEnter()
{
    guarded(m_ctx.window, [&] {
        const ProfileStore store(m_ctx.sitesDir());
        if (PlainList::exists(store.urlsPath()))
            replaceItemsKeepText(ui->sitestosubmitcb, PlainList::read(store.urlsPath()));
    });
}

void SubmitTab::queueSites(const QStringList &urls)
{
    // Unlike Add, this checks neither the lock nor duplicates: each URL is inserted, even one that
    // is already listed.
    for (const QString &url : urls)
        SortedList::insert(ui->ListBox4, url);
}

void SubmitTab::siestosubmitaddbClick()
{
    guarded(m_ctx.window, [&] {
        if (listsLocked())
            return;
        const QString t = ui->sitestosubmitcb->currentText();
        if (!t.isEmpty() && !insitelist(t))
            SortedList::insert(ui->ListBox4, t);
    });
}

void SubmitTab::sitestosubmitRemovebClick()
{
    guarded(m_ctx.window, [&] {
        if (listsLocked())
            return;
        const QList<QListWidgetItem *> selected = ui->ListBox4->selectedItems();
        if (selected.isEmpty()) {
            Messages::show(m_ctx.window, QStringLiteral("You must first select an entry."),
                           QStringLiteral("Attention!"));
            return;
        }
        // Only the first selected item is removed; takeItem hands it over, so it is deleted here.
        delete ui->ListBox4->takeItem(ui->ListBox4->row(selected.first()));
        // Nothing is selected afterwards: a second Remove asks for a choice
        // instead of taking the next site.
        ui->ListBox4->setCurrentRow(-1);
        ui->ListBox4->clearSelection();
    });
}

void SubmitTab::BitBtn10Click()
{
    guarded(m_ctx.window, [&] {
        if (ui->ListBox4->count() == 0) {
            Messages::show(m_ctx.window, QStringLiteral("Before saving a batch list, you must add items."));
            return;
        }
        // The dialog gets the batch-list use for the sites folder and the current sites, in list
        // order.
        NamedListSaveDialog dialog(NamedListUse::batchLists(m_ctx.sitesDir()), sites(), m_ctx.window);
        dialog.exec();
    });
}

void SubmitTab::BitBtn9Click()
{
    guarded(m_ctx.window, [&] {
        if (listsLocked())
            return;
        // Checked before the dialog, so no empty chooser opens.
        if (!NamedListStore::batchLists(m_ctx.sitesDir()).hasNames()) {
            Messages::show(m_ctx.window, QStringLiteral("You cannot load a batch list until you save one."));
            return;
        }
        NamedListLoadDialog dialog(NamedListUse::batchLists(m_ctx.sitesDir()), m_ctx.window);
        // The lock is tested again after exec returns, because events keep running while the modal
        // dialog is open.
        dialog.exec();
        // A load that failed or was cancelled keeps the sites as they were.
        if (dialog.outcome().done && !listsLocked())
            SortedList::setItems(ui->ListBox4, dialog.outcome().items);
    });
}
