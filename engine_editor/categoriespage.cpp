/*
 * Builds one label and line edit per category at construction and keeps the edits in m_edits by
 * category index. Texts move between those edits and a definition's categories array. Edit names
 * come from editName, and the tab order follows the rows.
 */
#include "categoriespage.h"
#include "ui_categoriespage.h"

#include "categories.h"
#include "help.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CategoriesPage::CategoriesPage(QWidget *parent) : QWidget(parent), ui(new Ui::CategoriesPage)
{
    ui->setupUi(this);
    Help::setHelpContext(ui->ScrollBox1, 1003);

    QGridLayout *grid = ui->rowsLayout;
    QWidget *previous = nullptr;
    for (int index = 0; index < Categories::Count; ++index) {
        auto *label = new QLabel(Categories::text(index), ui->categoryRows);
        label->setObjectName(QStringLiteral("catLabel%1").arg(index));
        label->setTextFormat(Qt::PlainText);
        auto *edit = new QLineEdit(ui->categoryRows);
        edit->setObjectName(editName(index));
        // No buddy: a buddy label would take the "&" of "Arts & Entertainment"
        // for a mnemonic. The edit carries the category text as its name.
        edit->setAccessibleName(Categories::text(index));
        grid->addWidget(label, index, 0);
        grid->addWidget(edit, index, 1);
        if (previous)
            setTabOrder(previous, edit);
        previous = edit;
        m_edits.append(edit);
    }
    grid->setColumnStretch(1, 1);
}

CategoriesPage::~CategoriesPage()
{
    delete ui;
}

QString CategoriesPage::editName(int index)
{
    // The index maps to an edit number by ranges: 0 gives 9, 1..6 give index+17 (3 gives 20), 7
    // gives 17, and 8..122 give index+16 (8 gives 24). Then 123 gives 157, 124..133 give index+15,
    // 134 gives 158, and 135 on give index+14 (135 gives 149).
    int number = index + 16;  // 8..122
    if (index == 0)
        number = 9;
    else if (index <= 6)
        number = index + 17;
    else if (index == 7)
        number = 17;
    else if (index == 123)
        number = 157;
    else if (index >= 124 && index <= 133)
        number = index + 15;
    else if (index == 134)
        number = 158;
    else if (index >= 135)
        number = index + 14;
    return QStringLiteral("Edit%1").arg(number);
}

QLineEdit *CategoriesPage::edit(int index) const
{
    // value() returns nullptr for an index outside the list instead of failing.
    return m_edits.value(index);
}

void CategoriesPage::readInto(EngineDefinition &def) const
{
    for (int index = 0; index < Categories::Count; ++index)
        def.categories[size_t(index)] = m_edits.at(index)->text();
}

void CategoriesPage::show(const EngineDefinition &def)
{
    for (int index = 0; index < Categories::Count; ++index)
        m_edits.at(index)->setText(def.categories[size_t(index)]);
}

void CategoriesPage::clear()
{
    for (QLineEdit *e : m_edits)
        e->clear();
}
