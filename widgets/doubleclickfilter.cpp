/*
 * Turns a left double-click on a list's viewport into one doubleClicked signal, after making the
 * clicked row current without touching the selection. The filter's parent is the list, so it is
 * deleted with it.
 */
#include "doubleclickfilter.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMouseEvent>

DoubleClickFilter *DoubleClickFilter::install(QAbstractItemView *list)
{
    return new DoubleClickFilter(list);
}

DoubleClickFilter::DoubleClickFilter(QAbstractItemView *list) : QObject(list), m_list(list)
{
    // Mouse events reach the viewport, not the view itself.
    list->viewport()->installEventFilter(this);
}

bool DoubleClickFilter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonDblClick)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // An invalid index (empty space) leaves no current item; the selection stays.
    if (QItemSelectionModel *selection = m_list->selectionModel())
        selection->setCurrentIndex(m_list->indexAt(mouse->position().toPoint()), QItemSelectionModel::NoUpdate);
    emit doubleClicked();
    // The event is consumed, so the view's own double-click handling does not run.
    return true;
}
