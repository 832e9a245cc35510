#include "searchtab.h"
#include "ui_submitUnit.h"

#include "focusentryfilter.h"
#include "messages.h"
#include "plainlist.h"
#include "profilestore.h"
#include "simplecombo.h"
#include "sortedlist.h"

SearchTab::SearchTab(QWidget *parent) : WorkbenchTab(parent) {}

void SearchTab::connectHandlers()
{
    connect(watchFocus(this), &FocusEntryFilter::entered, this, &SearchTab::TabSheet6Enter);
}

void SearchTab::refreshSites()
{
    const ProfileStore store(m_ctx.sitesDir());
    if (!PlainList::exists(store.urlsPath()))
        return;
    const QString text = ui->search->text();
    ui->search->setItems(SortedList::sorted(PlainList::read(store.urlsPath())));
    ui->search->setText(text);
}

void SearchTab::TabSheet6Enter()
{
    guarded(m_ctx.window, [&] { refreshSites(); });
}
