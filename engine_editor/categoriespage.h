#pragma once
// The "Category Translations" page: one row per entry of the category table,
// in index order, each the category's text beside an edit for the engine's
// own value. The rows are made from the table when the page is built.
#include "enginedefinition.h"

#include <QWidget>

namespace Ui {
class CategoriesPage;
}
class QLineEdit;

class CategoriesPage : public QWidget
{
    Q_OBJECT
public:
    explicit CategoriesPage(QWidget *parent = nullptr);
    ~CategoriesPage() override;

    // The object name of the edit of a category index ("Edit9" for 0).
    static QString editName(int index);
    QLineEdit *edit(int index) const;

    void readInto(EngineDefinition &def) const;
    void show(const EngineDefinition &def);
    void clear();  // in index order

private:
    Ui::CategoriesPage *ui;
    QList<QLineEdit *> m_edits;  // by index
};
