#pragma once
// The fixed table of 143 site categories shared by both programs.
#include <QString>
#include <QStringList>

namespace Categories {
constexpr int Count = 143;
const QStringList &texts();  // index order
QString text(int index);
// Exact, case-sensitive comparison of the whole text; unknown text gives 0.
int lookup(const QString &text);
// The index as the key of the [Categories] section: decimal, no leading zeros.
QString key(int index);
}  // namespace Categories
