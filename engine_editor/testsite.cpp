/*
 * Builds a hidden window of named controls: line edits for the site fields and the 18 keys, a
 * plain-text description and an editable category box. It converts between those controls and a
 * SiteRecord. Every line edit is found again by object name through edit(), so the names created
 * here must match the names record() and setRecord() ask for. setRecord fills every control, and
 * record reads them back, splitting the description into lines.
 */
#include "testsite.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Object names of the single-line site fields. url1 holds the forward part, url2 the page and url
// the full URL.
const char *const kEdits[] = {
    "url1",    "url2", "url",   "title", "name",    "email", "company",
    "address", "city", "state", "zip",   "country", "phone", "fax",
};

// Turns a zero-based index into a one-based key name: 0 gives key1, 17 gives key18.
QString keyName(int i)
{
    return QStringLiteral("key%1").arg(i + 1);
}

}  // namespace

Tform1::Tform1(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QStringLiteral("form1"));
    // Each control starts with its own name as a placeholder; every test
    // loads a profile first, which replaces them all.
    for (const char *name : kEdits) {
        auto *e = new QLineEdit(QString::fromLatin1(name), this);
        e->setObjectName(QString::fromLatin1(name));
    }
    for (int i = 0; i < 18; ++i) {
        auto *e = new QLineEdit(keyName(i), this);
        e->setObjectName(keyName(i));
    }
    m_desc = new QPlainTextEdit(QStringLiteral("desc"), this);
    m_desc->setObjectName(QStringLiteral("desc"));
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("category"));
    m_category->setEditable(true);
    // NoInsert keeps typed categories out of the item list; the category is only ever read back as
    // currentText.
    m_category->setInsertPolicy(QComboBox::NoInsert);
    m_category->setCompleter(nullptr);
    // This placeholder text stays only until setRecord replaces it with the record's category.
    m_category->setCurrentText(QStringLiteral("SELECT A CATEGORY "));
    hide();
}

QLineEdit *Tform1::edit(const QString &name) const
{
    // Looks only at direct children and returns null for an unknown name. record and setRecord use
    // the result without a check, so every name they pass must be created in the constructor.
    return findChild<QLineEdit *>(name, Qt::FindDirectChildrenOnly);
}

SiteRecord Tform1::record() const
{
    SiteRecord r;
    r.forward = edit(QStringLiteral("url1"))->text();
    r.page = edit(QStringLiteral("url2"))->text();
    r.url = edit(QStringLiteral("url"))->text();
    r.title = edit(QStringLiteral("title"))->text();
    const QString desc = m_desc->toPlainText();
    // Splitting an empty string gives one empty item, so an empty description is turned into an
    // empty list instead; otherwise a record set with no lines would read back with one blank
    // line.
    r.desc = desc.isEmpty() ? QStringList() : desc.split(QLatin1Char('\n'));
    r.category = m_category->currentText();
    for (int i = 0; i < 18; ++i)
        r.keys[size_t(i)] = edit(keyName(i))->text();
    r.name = edit(QStringLiteral("name"))->text();
    r.email = edit(QStringLiteral("email"))->text();
    r.company = edit(QStringLiteral("company"))->text();
    r.address = edit(QStringLiteral("address"))->text();
    r.city = edit(QStringLiteral("city"))->text();
    r.state = edit(QStringLiteral("state"))->text();
    r.zip = edit(QStringLiteral("zip"))->text();
    r.country = edit(QStringLiteral("country"))->text();
    r.phone = edit(QStringLiteral("phone"))->text();
    r.fax = edit(QStringLiteral("fax"))->text();
    return r;
}

void Tform1::setRecord(const SiteRecord &r)
{
    edit(QStringLiteral("url1"))->setText(r.forward);
    edit(QStringLiteral("url2"))->setText(r.page);
    // The url control shows the record's fullUrl(), not a stored field; record() reads that text
    // back into r.url.
    edit(QStringLiteral("url"))->setText(r.fullUrl());
    edit(QStringLiteral("title"))->setText(r.title);
    // Joins the lines with newlines, the reverse of the split in record().
    m_desc->setPlainText(r.desc.join(QLatin1Char('\n')));
    m_category->setCurrentText(r.category);
    for (int i = 0; i < 18; ++i)
        edit(keyName(i))->setText(r.keys[size_t(i)]);
    edit(QStringLiteral("name"))->setText(r.name);
    edit(QStringLiteral("email"))->setText(r.email);
    edit(QStringLiteral("company"))->setText(r.company);
    edit(QStringLiteral("address"))->setText(r.address);
    edit(QStringLiteral("city"))->setText(r.city);
    edit(QStringLiteral("state"))->setText(r.state);
    edit(QStringLiteral("zip"))->setText(r.zip);
    edit(QStringLiteral("country"))->setText(r.country);
    edit(QStringLiteral("phone"))->setText(r.phone);
    edit(QStringLiteral("fax"))->setText(r.fax);
}
