/*
 * Drives the Search tab. Entering the tab refills the `search` combo from the stored site URL
 * list. Check Site turns the checked radio button into an engine and asks SearchCheck for that
 * engine's result-page URL for the combo's text, then opens it in the browser when one comes back.
 */
#include "searchtab.h"
#include "ui_submitUnit.h"

#include "focusentryfilter.h"
#include "messages.h"
#include "plainlist.h"
#include "profilestore.h"
#include "simplecombo.h"
#include "sortedlist.h"
#include "urlopener.h"

#include <QRadioButton>

SearchTab::SearchTab(QWidget *parent) : WorkbenchTab(parent)
{}

void SearchTab::connectHandlers()
{
    connect(watchFocus(this), &FocusEntryFilter::entered, this, &SearchTab::TabSheet6Enter);
    connect(ui->BitBtn11, &QAbstractButton::clicked, this, &SearchTab::BitBtn11Click);
}

void SearchTab::refreshSites()
{
    const ProfileStore store(m_ctx.sitesDir());
    // With no stored URL list, the combo keeps its current items.
    if (!PlainList::exists(store.urlsPath()))
        return;
    // The typed text is read before the refill and written back after it, so refreshing the items
    // never loses what the user entered.
    const QString text = ui->search->text();
    ui->search->setItems(SortedList::sorted(PlainList::read(store.urlsPath())));
    ui->search->setText(text);
}

void SearchTab::TabSheet6Enter()
{
    guarded(m_ctx.window, [&] { refreshSites(); });
}

std::optional<SearchCheck::Engine> SearchTab::chosenEngine() const
{
    // In the order of SearchCheck::engines().
    const QRadioButton *const radios[] = {ui->isradio,  ui->yahooradio,  ui->avradio, ui->lycosradio,
                                          ui->aolradio, ui->exciteradio, ui->hbradio, ui->wcradio};
    const QList<SearchCheck::Engine> &engines = SearchCheck::engines();
    // engines() must have at most eight entries, matched by index to the radios in the same order.
    for (int i = 0; i < engines.size(); ++i) {
        if (radios[i]->isChecked())
            return engines.at(i);
    }
    // When no radio is checked there is no engine, and resultPageUrl receives the empty optional.
    return std::nullopt;
}

void SearchTab::chooseFirstEngine()
{
    ui->isradio->setChecked(true);
}

void SearchTab::BitBtn11Click()
{
    guarded(m_ctx.window, [&] {
        const std::optional<QString> url =
            SearchCheck::resultPageUrl(m_ctx.endpoints, chosenEngine(), ui->search->text());
        // Without a URL nothing is opened and no message is shown.
        if (url)
            UrlOpener::open(*url);
    });
}
