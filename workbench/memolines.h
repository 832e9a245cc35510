#pragma once
// The lines of a memo (an empty memo has none), and the reverse.
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>

namespace MemoLines {

inline QStringList get(const QPlainTextEdit *memo)
{
    QStringList lines;
    const QTextDocument *doc = memo->document();
    if (doc->isEmpty())
        return lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

inline void set(QPlainTextEdit *memo, const QStringList &lines)
{
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

}  // namespace MemoLines
