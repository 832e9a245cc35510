#pragma once
// Sorted list and combo boxes: alphabetical without regard to case
// (QString::compare with Qt::CaseInsensitive); an added item takes its sorted
// place after the items that compare equal. Qt's own sorting is not used.
#include <QString>
#include <QStringList>

class QListWidget;
class QComboBox;

namespace SortedList {
// Where `text` goes among `items` (already sorted): after every equal item. O(log n).
int insertPosition(const QStringList &items, const QString &text);
// Stable sort without regard to case. O(n log n).
QStringList sorted(const QStringList &items);
// Whether `items` are in that order already. O(n).
bool isSorted(const QStringList &items);
// `items` sorted into the already sorted `sortedItems`, each after the equal
// items there, as one insert each would place them. O(n + m log m).
QStringList merged(const QStringList &sortedItems, const QStringList &items);
int insert(QListWidget *list, const QString &text);  // returns the row
int insert(QComboBox *combo, const QString &text);   // keeps an editable box's typed text
// Replaces all items by `items`, sorted (one pass, no per-item search). An
// editable combo box keeps the text of its edit line.
void setItems(QListWidget *list, const QStringList &items);
void setItems(QComboBox *combo, const QStringList &items);
QStringList items(const QListWidget *list);
QStringList items(const QComboBox *combo);
// Exact, case-sensitive membership.
bool contains(const QListWidget *list, const QString &text);
bool contains(const QComboBox *combo, const QString &text);
}  // namespace SortedList
