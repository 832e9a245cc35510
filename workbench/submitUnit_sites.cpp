// Submit tab: Sites to Submit (ListBox4), the batch lists, and what the
// window refreshes on every change of tab.
#include "submitUnit.h"
#include "ui_submitUnit.h"

#include "ledcounter.h"
#include "loadbatchlist.h"
#include "messages.h"
#include "namedlists.h"
#include "plainlist.h"
#include "profilestore.h"
#include "savebatchlist.h"
#include "simplecombo.h"
#include "sortedlist.h"

#include <QListWidget>

namespace {
const QString kNoPage = QStringLiteral("http://");   // a site URL with no page entered
}

// Wires the Submit tab's buttons, the page control's tab change and a focus-entry watch on
// TabSheet3 to their handlers. Run it once: Qt connects the same pair again on a second call, and
// each handler would then run twice per event.
void TForm1::connectSitesToSubmit()
{
    connect(ui->siestosubmitaddb, &QAbstractButton::clicked, this, &TForm1::siestosubmitaddbClick);
    connect(ui->TransparentButton1, &QAbstractButton::clicked, this, &TForm1::sitestosubmitRemovebClick);
    connect(ui->BitBtn9, &QAbstractButton::clicked, this, &TForm1::BitBtn9Click);
    connect(ui->BitBtn10, &QAbstractButton::clicked, this, &TForm1::BitBtn10Click);
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);

    watchFocusEntry(ui->TabSheet3, &TForm1::TabSheet3Enter);
}

// Used before each insert, so text already in ListBox4 is not queued a second time.
bool TForm1::insitelist(const QString &text) const
{
    return SortedList::contains(ui->ListBox4, text);
}

void TForm1::TabSheet3Enter()
{
    guarded(this, [&] {
        // While the lists are locked, ListBox4 stays as it is; Add, Remove and Load List test the
        // same lock first.
        if (listsLocked())
            return;
        const QString u = ui->url->text();
        if (!u.isEmpty() && !insitelist(u) && u != kNoPage)
            SortedList::insert(ui->ListBox4, u);
    });
}

void TForm1::siestosubmitaddbClick()
{
    guarded(this, [&] {
        if (listsLocked())
            return;
        // Takes the combo's edit text, so a typed URL that is not among the stored sites can be
        // added as well.
        const QString t = ui->sitestosubmitcb->currentText();
        if (!t.isEmpty() && !insitelist(t))
            SortedList::insert(ui->ListBox4, t);
    });
}

void TForm1::sitestosubmitRemovebClick()
{
    guarded(this, [&] {
        if (listsLocked())
            return;
        const QList<QListWidgetItem *> selected = ui->ListBox4->selectedItems();
        if (selected.isEmpty()) {
            Messages::show(this, QStringLiteral("You must first select an entry."), QStringLiteral("Attention!"));
            return;
        }
        // Only the first of the selected items is removed; takeItem detaches it and hands it over,
        // so it is deleted here.
        delete ui->ListBox4->takeItem(ui->ListBox4->row(selected.first()));
        // Nothing is selected afterwards: a second Remove asks for a choice
        // instead of taking the next site.
        ui->ListBox4->setCurrentRow(-1);
        ui->ListBox4->clearSelection();
    });
}

void TForm1::PageControl1Change()
{
    if (m_switchingPage)
        return;
    guarded(this, [&] {
        const QString u = ui->url->text();
        // The combo takes the URL only when a real one is entered; an empty or bare kNoPage URL
        // leaves its current text.
        if (!u.isEmpty() && u != kNoPage) {
            ui->sitestosubmitcb->setCurrentIndex(-1);
            ui->sitestosubmitcb->setEditText(u);
        }
        ui->Label2->setText(QStringLiteral("Engines to Submit:"));
        ui->ledn1->setValue(ui->ListBox3->count());

        const ProfileStore store(sitesDir());
        // The search list is reloaded from the stored URLs, sorted, with the typed search text put
        // back; without the file it keeps its old items.
        if (PlainList::exists(store.urlsPath())) {
            const QString text = ui->search->text();
            ui->search->setItems(SortedList::sorted(PlainList::read(store.urlsPath())));
            ui->search->setText(text);
        }
    });
}

void TForm1::BitBtn10Click()
{
    guarded(this, [&] {
        if (ui->ListBox4->count() == 0) {
            Messages::show(this, QStringLiteral("Before saving a batch list, you must add items."));
            return;
        }
        Tsavebatch dialog(sitesDir(), SortedList::items(ui->ListBox4), this);
        dialog.exec();
    });
}

void TForm1::BitBtn9Click()
{
    guarded(this, [&] {
        if (listsLocked())
            return;
        // Checked before the dialog opens, so no empty chooser is shown.
        if (!NamedListStore::batchLists(sitesDir()).hasNames()) {
            Messages::show(this, QStringLiteral("You cannot load a batch list until you save one."));
            return;
        }
        Tloadbatch dialog(sitesDir(), this);
        // The lock is tested again after exec returns, because events keep running while the modal
        // dialog is open.
        dialog.exec();
        // A load that failed or was cancelled keeps the sites as they were.
        if (dialog.loaded() && !listsLocked())
            SortedList::setItems(ui->ListBox4, dialog.urls());
    });
}
