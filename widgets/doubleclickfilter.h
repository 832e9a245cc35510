#pragma once
// A double click with the left button anywhere in a list (on an item or on the
// empty space below them): the item under the mouse becomes the current one,
// and a click on empty space leaves no current item, so the handler acts on
// exactly what was double-clicked. The list does nothing else with it.
#include <QObject>

class QAbstractItemView;

class DoubleClickFilter : public QObject
{
    Q_OBJECT
public:
    // Installs a filter on the list's viewport; owned by the list. The list
    // keeps its model and selection model from then on.
    static DoubleClickFilter *install(QAbstractItemView *list);

signals:
    void doubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DoubleClickFilter(QAbstractItemView *list);
    QAbstractItemView *m_list;
};
