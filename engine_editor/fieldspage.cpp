/*
 * Maps each field key to a named line edit through fieldEdit and copies those edits and the
 * extra-field list to and from a definition. The Add dialog fills the extra list with one
 * "name,value" row per accepted entry, and Delete removes one selected row.
 */
#include "fieldspage.h"
#include "ui_fieldspage.h"

#include "addfields.h"
#include "help.h"
#include "messages.h"

FieldsPage::FieldsPage(QWidget *parent) : QWidget(parent), ui(new Ui::FieldsPage)
{
    ui->setupUi(this);
    for (const QString &key : EngineDefinition::fieldKeys())
        Help::setHelpContext(fieldEdit(key), 1010);
    Help::setHelpContext(ui->extralist, 1000);
    Help::setHelpContext(ui->Button4, 1000);
    Help::setHelpContext(ui->Button5, 1000);
    connect(ui->Button4, &QPushButton::clicked, this, &FieldsPage::Button4Click);
    connect(ui->Button5, &QPushButton::clicked, this, &FieldsPage::Button5Click);
}

FieldsPage::~FieldsPage()
{
    delete ui;
}

QLineEdit *FieldsPage::fieldEdit(const QString &key) const
{
    // Position i here pairs with position i of fieldKeys(), so the two lists must change together.
    // Edit9 is not among them.
    static const QStringList edits = {
        // in the order of EngineDefinition::fieldKeys()
        QStringLiteral("Edit1"),  QStringLiteral("Edit2"),  QStringLiteral("Edit3"),  QStringLiteral("Edit4"),
        QStringLiteral("Edit5"),  QStringLiteral("Edit6"),  QStringLiteral("Edit7"),  QStringLiteral("Edit8"),
        QStringLiteral("Edit10"), QStringLiteral("Edit11"), QStringLiteral("Edit12"), QStringLiteral("Edit13"),
        QStringLiteral("Edit14"), QStringLiteral("Edit15"), QStringLiteral("Edit16"),
    };
    // The key is upper-cased before the lookup, so "url" finds Edit1 just as "URL" does. A key not
    // in fieldKeys() gives nullptr.
    const int i = int(EngineDefinition::fieldKeys().indexOf(key.toUpper()));
    return i < 0 ? nullptr : findChild<QLineEdit *>(edits.at(i));
}

QListWidget *FieldsPage::extraList() const
{
    return ui->extralist;
}

void FieldsPage::readInto(EngineDefinition &def) const
{
    const QStringList &keys = EngineDefinition::fieldKeys();
    // Every key of fieldKeys() must have its edit on this page, because the result is used without
    // a null check.
    for (int i = 0; i < keys.size(); ++i)
        def.fields[size_t(i)] = fieldEdit(keys.at(i))->text();
    // The extra entries are replaced, not merged, and keep the order of the list rows.
    def.extras.clear();
    for (int row = 0; row < ui->extralist->count(); ++row)
        def.extras.append(ui->extralist->item(row)->text());
}

void FieldsPage::show(const EngineDefinition &def)
{
    const QStringList &keys = EngineDefinition::fieldKeys();
    for (int i = 0; i < keys.size(); ++i)
        fieldEdit(keys.at(i))->setText(def.fields[size_t(i)]);
    ui->extralist->clear();
    ui->extralist->addItems(def.extras);
}

void FieldsPage::clearFields()
{
    for (const QString &key : EngineDefinition::fieldKeys())
        fieldEdit(key)->clear();
}

void FieldsPage::Button4Click()
{
    TExtraFields dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        ui->extralist->addItem(dialog.entry());
}

void FieldsPage::Button5Click()
{
    const QList<QListWidgetItem *> selected = ui->extralist->selectedItems();
    if (selected.isEmpty()) {
        Messages::show(this, QStringLiteral("You must first select an entry."), QStringLiteral("Attention!"));
        return;
    }
    // Only the first selected item is removed. takeItem hands it back unowned, so it is deleted
    // here.
    delete ui->extralist->takeItem(ui->extralist->row(selected.first()));
}
