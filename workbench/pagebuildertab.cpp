/*
 * Holds the Page Builder tab's edits and hands them to KeywordPage. fields() and setFields() copy
 * between the form's controls and a KeywordPage::Fields value, with key edit i matched to
 * f.keys[i]. When the tab is entered, the site record refills part of the fields. "Generate"
 * passes the current fields to KeywordPage::generate, which calls back into the tab for a save
 * path and returns an outcome that the tab reports.
 */
#include "pagebuildertab.h"
#include "ui_submitUnit.h"

#include "filechooser.h"
#include "focusentryfilter.h"
#include "messages.h"

PageBuilderTab::PageBuilderTab(QWidget *parent) : WorkbenchTab(parent)
{}

void PageBuilderTab::connectHandlers()
{
    connect(watchFocus(this), &FocusEntryFilter::entered, this, &PageBuilderTab::TabSheet4Enter);
    connect(ui->BitBtn7, &QAbstractButton::clicked, this, &PageBuilderTab::BitBtn7Click);
}

// The order of this list fixes which edit maps to which keyword slot; fields(), setFields() and
// TabSheet4Enter all index f.keys by position in it.
QList<QLineEdit *> PageBuilderTab::keyEdits() const
{
    return {ui->pbkey1edit,  ui->pbkey2edit,  ui->pbkey3edit,  ui->pbkey4edit,  ui->pbkey5edit,  ui->pbkey6edit,
            ui->pbkey7edit,  ui->pbkey8edit,  ui->pbkey9edit,  ui->pbkey10edit, ui->pbkey11edit, ui->pbkey12edit,
            ui->pbkey13edit, ui->pbkey14edit, ui->pbkey15edit, ui->pbkey16edit};
}

KeywordPage::Fields PageBuilderTab::fields() const
{
    KeywordPage::Fields f;
    f.title = ui->pbtitleedit->text();
    const QList<QLineEdit *> keys = keyEdits();
    for (int i = 0; i < keys.size(); ++i)
        f.keys[size_t(i)] = keys.at(i)->text();
    f.description = ui->pbdescedit->text();
    f.homeUrl = ui->pburledit->text();
    f.image = ui->pnimage->text();
    f.forward = ui->forwardcheck->isChecked();
    return f;
}

void PageBuilderTab::setFields(const KeywordPage::Fields &f)
{
    ui->pbtitleedit->setText(f.title);
    const QList<QLineEdit *> keys = keyEdits();
    for (int i = 0; i < keys.size(); ++i)
        keys.at(i)->setText(f.keys[size_t(i)]);
    ui->pbdescedit->setText(f.description);
    ui->pburledit->setText(f.homeUrl);
    ui->pnimage->setText(f.image);
    ui->forwardcheck->setChecked(f.forward);
}

// With no site loaded, the edits are left untouched. Otherwise the current fields go through
// KeywordPage::refilled with the site record, and only the title, the keywords and the description
// are set from the result.
void PageBuilderTab::TabSheet4Enter()
{
    guarded(m_ctx.window, [&] {
        if (!m_ctx.site)
            return;
        // Only what the rule refills is written back: the other edits keep
        // their cursor and undo history.
        const KeywordPage::Fields f = KeywordPage::refilled(fields(), m_ctx.site->siteRecord());
        ui->pbtitleedit->setText(f.title);
        const QList<QLineEdit *> keys = keyEdits();
        for (int i = 0; i < keys.size(); ++i)
            keys.at(i)->setText(f.keys[size_t(i)]);
        ui->pbdescedit->setText(f.description);
    });
}

// The home URL given to the page is the MakerWeb base from the endpoints with "/home.htm"
// appended. KeywordPage::generate asks for a save path through the lambda, which turns its
// SaveChoice into a FileChooser save request.
void PageBuilderTab::BitBtn7Click()
{
    guarded(m_ctx.window, [&] {
        const QString makerHomeUrl = m_ctx.endpoints.httpBase(QStringLiteral("MakerWeb")) + QStringLiteral("/home.htm");
        const KeywordPage::Outcome out =
            KeywordPage::generate(fields(), makerHomeUrl, [&](const KeywordPage::SaveChoice &choice) {
                FileChooser::Request req;
                req.title = choice.title;
                req.filter = choice.filter;
                req.defaultSuffix = choice.defaultSuffix;
                req.fileName = choice.fileName;
                return FileChooser::save(m_ctx.window, req);
            });
        // A refused or written page is reported as a plain message, a failed write as an error,
        // and a cancelled save shows nothing.
        switch (out.kind) {
        case KeywordPage::Outcome::Kind::Refused:
        case KeywordPage::Outcome::Kind::Written:
            Messages::show(m_ctx.window, out.text);
            break;
        case KeywordPage::Outcome::Kind::WriteFailed:
            Messages::error(m_ctx.window, out.text);
            break;
        case KeywordPage::Outcome::Kind::Cancelled:
            break;
        }
    });
}
