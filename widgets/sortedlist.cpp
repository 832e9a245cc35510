#include "sortedlist.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <iterator>

namespace {

bool lessNoCase(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// Upper bound over any indexed text source: the first index whose text sorts
// after `text`, so that equal items keep the order in which they came.
template <typename TextAt> int upperBound(int count, const QString &text, TextAt textAt)
{
    int lo = 0;
    int hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (lessNoCase(text, textAt(mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

}  // namespace

namespace SortedList {

int insertPosition(const QStringList &items, const QString &text)
{
    return upperBound(int(items.size()), text, [&](int i) { return items.at(i); });
}

QStringList sorted(const QStringList &items)
{
    QStringList result = items;
    std::stable_sort(result.begin(), result.end(), lessNoCase);
    return result;
}

bool isSorted(const QStringList &items)
{
    return std::is_sorted(items.cbegin(), items.cend(), lessNoCase);
}

QStringList merged(const QStringList &sortedItems, const QStringList &items)
{
    const QStringList added = sorted(items);
    QStringList result;
    result.reserve(sortedItems.size() + added.size());
    // std::merge takes equal elements from the first range first.
    std::merge(sortedItems.cbegin(), sortedItems.cend(), added.cbegin(), added.cend(), std::back_inserter(result),
               lessNoCase);
    return result;
}

int insert(QListWidget *list, const QString &text)
{
    const int row = upperBound(list->count(), text, [&](int i) { return list->item(i)->text(); });
    list->insertItem(row, text);
    return row;
}

int insert(QComboBox *combo, const QString &text)
{
    const int row = upperBound(combo->count(), text, [&](int i) { return combo->itemText(i); });
    // Adding an item never changes what the user typed into an editable box
    // (Qt would show the first item once an empty box gets one).
    const bool keepText = combo->isEditable();
    const QString typed = keepText ? combo->currentText() : QString();
    combo->insertItem(row, text);
    if (keepText && combo->currentText() != typed)
        combo->setEditText(typed);
    return row;
}

void setItems(QListWidget *list, const QStringList &items)
{
    list->clear();
    // A list that is already in order (a merge's result) is not sorted again.
    if (isSorted(items))
        list->addItems(items);
    else
        list->addItems(sorted(items));
}

void setItems(QComboBox *combo, const QStringList &items)
{
    const bool keepText = combo->isEditable();
    const QString typed = keepText ? combo->currentText() : QString();
    combo->clear();
    combo->addItems(sorted(items));
    if (keepText && combo->currentText() != typed)
        combo->setEditText(typed);
}

QStringList items(const QListWidget *list)
{
    QStringList result;
    result.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        result.append(list->item(i)->text());
    return result;
}

QStringList items(const QComboBox *combo)
{
    QStringList result;
    result.reserve(combo->count());
    for (int i = 0; i < combo->count(); ++i)
        result.append(combo->itemText(i));
    return result;
}

bool contains(const QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == text)
            return true;
    }
    return false;
}

bool contains(const QComboBox *combo, const QString &text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text)
            return true;
    }
    return false;
}

}  // namespace SortedList
