// Site Data tab: the site record, the Save, Load and Clear buttons, and the
// URL combo boxes that offer the stored sites.
#include "submitUnit.h"
#include "ui_submitUnit.h"

#include "lprofile.h"
#include "messages.h"
#include "plainlist.h"
#include "profilestore.h"
#include "simplecombo.h"
#include "sortedlist.h"
#include "sprofile.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

namespace {

// Calls back when the focus moves into or out of a widget from another control
// of the application. A window that is merely deactivated or a popup that
// opens does not count: the widget keeps its place as the window's focus.
class FocusWatcher : public QObject
{
public:
    FocusWatcher(QWidget *watched, QEvent::Type type, std::function<void()> callback, QObject *parent)
        : QObject(parent), m_type(type), m_callback(std::move(callback))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_callback();
        }
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_callback;
};

// Gives an editable combo box new items and keeps the text of its edit line.
void replaceItemsKeepText(QComboBox *combo, const QStringList &items)
{
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

void setEditableComboText(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

} // namespace

void TForm1::connectSiteData()
{
    new FocusWatcher(ui->url2, QEvent::FocusOut, [this] { url2Exit(); }, this);
    new FocusWatcher(ui->sitestosubmitcb, QEvent::FocusIn, [this] { sitestosubmitcbEnter(); }, this);

    // The Search tab is entered when the focus moves to one of its controls
    // from anywhere outside it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const QWidget *tab = ui->TabSheet6;
        if (now && tab->isAncestorOf(now) && !(old && tab->isAncestorOf(old)))
            TabSheet6Enter();
    });

    connect(ui->savedbb, &QAbstractButton::clicked, this, &TForm1::savedbbClick);
    connect(ui->loaddbb, &QAbstractButton::clicked, this, &TForm1::loaddbbClick);
    connect(ui->cleardbb, &QAbstractButton::clicked, this, &TForm1::cleardbbClick);

    connect(ui->desc->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { limitDescription(position, added); });
}

void TForm1::recomputeUrl()
{
    ui->url->setText(ui->url1->currentText() + ui->url2->text());
}

void TForm1::showLoadedProfile(const SiteRecord &record, const QString &lastRun)
{
    ui->lastruntext->setText(lastRun);
    setSiteRecord(record);
    recomputeUrl();
}

// The description takes at most DescMaxLength characters from the user: what
// goes beyond is cut from the text just typed or pasted. A stored description
// put into the memo by the program is left whole.
void TForm1::limitDescription(int position, int added)
{
    if (m_fillingRecord)
        return;
    QTextDocument *doc = ui->desc->document();
    const int excess = (doc->characterCount() - 1) - DescMaxLength;
    if (excess <= 0 || added <= 0)
        return;
    const int cut = qMin(excess, added);
    const int end = qMin(position + added, doc->characterCount() - 1);
    QTextCursor cursor(doc);
    cursor.setPosition(end - cut);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TForm1::url2Exit()
{
    guarded(this, [&] { recomputeUrl(); });
}

void TForm1::savedbbClick()
{
    guarded(this, [&] {
        if (ui->url2->text().isEmpty()) {
            Messages::show(this, QStringLiteral("You must at least have a web site entered to save."));
            return;
        }
        recomputeUrl();
        ProfileStore store(sitesDir());
        Tsitesave dialog(store, siteRecord(), this);
        dialog.exec();
    });
}

void TForm1::loaddbbClick()
{
    guarded(this, [&] {
        ProfileStore store(sitesDir());
        if (!store.hasProfiles()) {
            Messages::show(this, QStringLiteral("You cannot load a site profile until you save one."));
            return;
        }
        {
            Tsiteload dialog(store, this);
            dialog.exec();
            if (dialog.loaded()) {
                const ProfileStore::Loaded loaded = dialog.result();
                ui->lastruntext->setText(loaded.lastRun);
                setSiteRecord(loaded.record);
            }
        }
        recomputeUrl();   // whatever the dialog did
    });
}

void TForm1::cleardbbClick()
{
    guarded(this, [&] {
        setEditableComboText(ui->url1, QString());
        ui->url2->clear();
        recomputeUrl();
        ui->title->clear();
        ui->desc->clear();
        setEditableComboText(ui->category, QStringLiteral("SELECT A CATEGORY"));
        for (int i = 1; i <= 18; ++i) {
            if (auto *key = ui->TabSheet1->findChild<QLineEdit *>(QStringLiteral("key%1").arg(i)))
                key->clear();
        }
        for (QLineEdit *edit : {ui->name, ui->company, ui->city, ui->country, ui->email,
                                ui->address, ui->state, ui->zip, ui->phone, ui->fax})
            edit->clear();
        // `lastruntext` keeps its caption.
    });
}

void TForm1::sitestosubmitcbEnter()
{
    guarded(this, [&] {
        const ProfileStore store(sitesDir());
        if (PlainList::exists(store.urlsPath()))
            replaceItemsKeepText(ui->sitestosubmitcb, PlainList::read(store.urlsPath()));
    });
}

void TForm1::TabSheet6Enter()
{
    guarded(this, [&] {
        const ProfileStore store(sitesDir());
        if (!PlainList::exists(store.urlsPath()))
            return;
        const QString text = ui->search->text();
        ui->search->setItems(SortedList::sorted(PlainList::read(store.urlsPath())));
        ui->search->setText(text);
    });
}
