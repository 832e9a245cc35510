/*
 * Moves the Site Data tab's controls to and from a SiteRecord and handles its buttons.
 * siteRecord() reads every box and setSiteRecord() fills them. The `url` box is rebuilt by
 * recomputeUrl() from the scheme combo `url1` and the page box `url2`; leaving `url2`, saving,
 * loading and clearing all call it. The description memo is held to DescMaxLength characters while
 * the user types, and m_fillingRecord turns that limit off while a record is being filled in.
 */
#include "sitedatatab.h"
#include "combotext.h"
#include "ui_submitUnit.h"

#include "apperror.h"
#include "focusentryfilter.h"
#include "lprofile.h"
#include "memolines.h"
#include "messages.h"
#include "profilestore.h"
#include "sortedlist.h"
#include "sprofile.h"

#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>

#include <array>

namespace {

std::array<QLineEdit *, 18> keyEdits(const Ui::Form1 *ui)
{
    // The eighteen keyword edits in order; index i pairs with r.keys[i] both when reading and when
    // filling.
    return {ui->key1,  ui->key2,  ui->key3,  ui->key4,  ui->key5,  ui->key6,  ui->key7,  ui->key8,  ui->key9,
            ui->key10, ui->key11, ui->key12, ui->key13, ui->key14, ui->key15, ui->key16, ui->key17, ui->key18};
}

}  // namespace

SiteDataTab::SiteDataTab(QWidget *parent) : WorkbenchTab(parent)
{}

void SiteDataTab::connectHandlers()
{
    connect(watchFocus(ui->url2), &FocusEntryFilter::left, this, &SiteDataTab::url2Exit);
    connect(ui->savedbb, &QAbstractButton::clicked, this, &SiteDataTab::savedbbClick);
    connect(ui->loaddbb, &QAbstractButton::clicked, this, &SiteDataTab::loaddbbClick);
    connect(ui->cleardbb, &QAbstractButton::clicked, this, &SiteDataTab::cleardbbClick);
    connect(ui->desc->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { limitDescription(position, added); });
}

SiteRecord SiteDataTab::siteRecord() const
{
    const auto keys = keyEdits(ui);
    SiteRecord r;
    r.forward = ui->url1->currentText();
    r.page = ui->url2->text();
    // The full URL is taken from the `url` box as shown, which may differ from scheme plus page
    // until recomputeUrl() runs.
    r.url = ui->url->text();
    r.title = ui->title->text();
    r.desc = MemoLines::get(ui->desc);
    r.category = ui->category->currentText();
    for (size_t i = 0; i < keys.size(); ++i)
        r.keys[i] = keys[i]->text();
    r.name = ui->name->text();
    r.email = ui->email->text();
    r.company = ui->company->text();
    r.address = ui->address->text();
    r.city = ui->city->text();
    r.state = ui->state->text();
    r.zip = ui->zip->text();
    r.country = ui->country->text();
    r.phone = ui->phone->text();
    r.fax = ui->fax->text();
    return r;
}

void SiteDataTab::setSiteRecord(const SiteRecord &r)
{
    const auto keys = keyEdits(ui);
    setComboText(ui->url1, r.forward);
    ui->url2->setText(r.page);
    // The record's full URL as it stands: `url` is rebuilt from the scheme
    // and page boxes only where the window says so (recomputeUrl()).
    ui->url->setText(r.fullUrl());
    ui->title->setText(r.title);
    setComboEditText(ui->category, r.category);
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i]->setText(r.keys[i]);
    ui->name->setText(r.name);
    ui->company->setText(r.company);
    ui->city->setText(r.city);
    ui->country->setText(r.country);
    ui->email->setText(r.email);
    ui->address->setText(r.address);
    ui->state->setText(r.state);
    ui->zip->setText(r.zip);
    ui->phone->setText(r.phone);
    ui->fax->setText(r.fax);
    {
        // A stored description is shown whole; the length limit is for typing.
        QScopedValueRollback<bool> filling(m_fillingRecord, true);
        MemoLines::set(ui->desc, r.desc);
    }
}

QString SiteDataTab::siteUrl() const
{
    return ui->url->text();
}

void SiteDataTab::recomputeUrl()
{
    ui->url->setText(ui->url1->currentText() + ui->url2->text());
}

void SiteDataTab::setCategories(const QStringList &categories)
{
    // The typed category survives the refill: it is read before and written back after.
    const QString text = ui->category->currentText();
    SortedList::setItems(ui->category, categories);
    setComboEditText(ui->category, text);
}

void SiteDataTab::showLoadedProfile(const SiteRecord &record, const QString &lastRun)
{
    ui->lastruntext->setText(lastRun);
    setSiteRecord(record);
    // Unlike setSiteRecord() alone, `url` is then rebuilt so that it matches the scheme and page
    // boxes rather than the record's stored full URL.
    recomputeUrl();
}

// The description takes at most DescMaxLength characters from the user: what
// goes beyond is cut from the text just typed or pasted. A stored description
// put into the memo by the program is left whole.
void SiteDataTab::limitDescription(int position, int added)
{
    if (m_fillingRecord)
        return;
    QTextDocument *doc = ui->desc->document();
    // characterCount() counts the document's closing paragraph separator, hence the minus one.
    // Example with a limit of 100: the text holds 98 characters and 5 are pasted at position 10,
    // giving excess 3, cut 3 and end 15, so positions 12 to 14 (the last three pasted) are
    // removed.
    const int excess = (doc->characterCount() - 1) - DescMaxLength;
    // Deletions, and edits that leave the text within the limit, pass untouched; the removal below
    // fires this handler again with nothing added and stops here.
    if (excess <= 0 || added <= 0)
        return;
    const int cut = qMin(excess, added);
    // Clamped so that the selection never runs past the last character of the text.
    const int end = qMin(position + added, doc->characterCount() - 1);
    QTextCursor cursor(doc);
    cursor.setPosition(end - cut);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void SiteDataTab::url2Exit()
{
    guarded(m_ctx.window, [&] { recomputeUrl(); });
}

void SiteDataTab::savedbbClick()
{
    guarded(m_ctx.window, [&] {
        // Only the page box is required; an empty scheme is allowed.
        if (ui->url2->text().isEmpty()) {
            Messages::show(m_ctx.window, QStringLiteral("You must at least have a web site entered to save."));
            return;
        }
        // Rebuilt first so that the record handed to the save dialog carries the current scheme
        // and page.
        recomputeUrl();
        ProfileStore store(m_ctx.sitesDir());
        Tsitesave dialog(store, siteRecord(), m_ctx.window);
        dialog.exec();
    });
}

void SiteDataTab::loaddbbClick()
{
    guarded(m_ctx.window, [&] {
        ProfileStore store(m_ctx.sitesDir());
        // Without any saved profile, the load dialog is not opened.
        if (!store.hasProfiles()) {
            Messages::show(m_ctx.window, QStringLiteral("You cannot load a site profile until you save one."));
            return;
        }
        {
            Tsiteload dialog(store, m_ctx.window);
            dialog.exec();
            if (dialog.loaded()) {
                const ProfileStore::Loaded loaded = dialog.result();
                // The last-run text and the record are set only when the dialog loaded something;
                // `url` is rebuilt after the block either way.
                ui->lastruntext->setText(loaded.lastRun);
                setSiteRecord(loaded.record);
            }
        }
        recomputeUrl();  // whatever the dialog did
    });
}

void SiteDataTab::cleardbbClick()
{
    guarded(m_ctx.window, [&] {
        // The scheme is cleared too, so the rebuilt `url` comes out empty.
        setComboEditText(ui->url1, QString());
        ui->url2->clear();
        recomputeUrl();
        ui->title->clear();
        ui->desc->clear();
        // The category is set to a prompt text rather than left empty.
        setComboEditText(ui->category, QStringLiteral("SELECT A CATEGORY"));
        for (QLineEdit *key : keyEdits(ui))
            key->clear();
        for (QLineEdit *edit : {ui->name, ui->company, ui->city, ui->country, ui->email, ui->address, ui->state,
                                ui->zip, ui->phone, ui->fax})
            edit->clear();
        // `lastruntext` keeps its caption.
    });
}

void SiteDataTab::windowShown()
{
    // Only an empty scheme gets the default; a scheme already set or restored is kept.
    if (ui->url1->currentText().isEmpty())
        ui->url1->setEditText(QStringLiteral("http://"));
}
