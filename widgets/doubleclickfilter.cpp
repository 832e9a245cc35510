#include "doubleclickfilter.h"

#include <QListWidget>
#include <QMouseEvent>

DoubleClickFilter *DoubleClickFilter::install(QListWidget *list)
{
    return new DoubleClickFilter(list);
}

DoubleClickFilter::DoubleClickFilter(QListWidget *list) : QObject(list), m_list(list)
{
    list->viewport()->installEventFilter(this);
}

bool DoubleClickFilter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonDblClick)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (QListWidgetItem *item = m_list->itemAt(mouse->position().toPoint()))
        m_list->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    else
        m_list->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    emit doubleClicked();
    return true;
}
