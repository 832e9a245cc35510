#pragma once
#include <QComboBox>
#include <QString>

// An editable combo box shows `text` in its edit line with no item selected.
inline void setComboEditText(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

// An editable combo box's text: the matching item is selected, any other
// text stands in the edit line alone.
inline void setComboText(QComboBox *combo, const QString &text)
{
    const int i = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0 && !text.isEmpty())
        combo->setCurrentIndex(i);
    else
        combo->setEditText(text);
}
