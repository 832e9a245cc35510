#pragma once
// A name box of the simple style: an edit line above an always-open list.
// Clicking an item copies its text into the edit line; double-clicking an item
// copies it and emits itemDoubleClicked (dialogs treat that as OK).
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;

class SimpleCombo : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit SimpleCombo(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QStringList items() const;
    void setItems(const QStringList &items);  // unsorted, as given
    void addItem(const QString &text);
    void removeItem(int row);  // leaves nothing selected, the edit line as it was
    int count() const;
    int currentRow() const;                    // selected row, -1 when none
    void setCurrentRow(int row);               // selects only; the edit line keeps its text
    bool contains(const QString &text) const;  // exact
    QLineEdit *lineEdit() const;
    QListWidget *listWidget() const;

signals:
    void itemDoubleClicked();
    void textChanged(const QString &text);

private:
    QLineEdit *m_edit;
    QListWidget *m_list;
};
