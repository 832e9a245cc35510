#pragma once
// A read-only list of texts for a list view: one row per text, shown as it
// stands. Setting the texts is one reset of the model (no object per row), so
// a view of many thousands of rows fills as fast as the list can be copied.
// Rows can be selected; nothing can be edited, dragged or checked.
#include <QAbstractListModel>
#include <QStringList>

class TextListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit TextListModel(QObject *parent = nullptr);

    // Replaces every row (the views' selections and current rows go).
    void setItems(const QStringList &items);
    const QStringList &items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    QString text(int row) const { return m_items.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QStringList m_items;
};
