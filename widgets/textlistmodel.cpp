/*
 * Shows a string list as a flat, read-only, selectable model whose rows are replaced all at once.
 */
#include "textlistmodel.h"

TextListModel::TextListModel(QObject *parent) : QAbstractListModel(parent)
{}

void TextListModel::setItems(const QStringList &items)
{
    // The reset tells attached views to drop their rows and read them all again.
    beginResetModel();
    m_items = items;
    endResetModel();
}

int TextListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no children, which keeps the model flat.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant TextListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_items.at(index.row());
    return QVariant();
}

Qt::ItemFlags TextListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
