#include "names.h"

#include <QStringList>

namespace {

// The program's own files in sites/, by base name (they all end in ".lmx").
const QStringList &sitesOwnBaseNames()
{
    static const QStringList names = {
        QStringLiteral("englist"),     QStringLiteral("last"),       QStringLiteral("custmsg"),
        QStringLiteral("lmxbatch"),    QStringLiteral("lmxplist"),   QStringLiteral("lmxurls"),
        QStringLiteral("lmxprofiles"), QStringLiteral("lmxurlsrev"),
    };
    return names;
}

// The installation's own files in data/, by base name (they all end in ".lmx").
const QStringList &dataOwnBaseNames()
{
    static const QStringList names = {
        QStringLiteral("sites"),     QStringLiteral("categories"), QStringLiteral("custeng"),
        QStringLiteral("lmversion"), QStringLiteral("endpoints"),
    };
    return names;
}

bool equalsAnyIgnoringCase(const QString &name, const QStringList &names, const QString &suffix)
{
    for (const QString &own : names) {
        if (QString::compare(name, own + suffix, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace

namespace Names {

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control || c.unicode() == 0x2028 || c.unicode() == 0x2029;
}

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // A lone surrogate has no UTF-8 form: the names file would hold one text
    // and the file system get another.
    if (!isWellFormed(name))
        return false;
    // A file name holds at most 255 bytes; the name also takes an extension
    // and, while it is written, a temporary suffix.
    if (name.toUtf8().size() > MaxNameBytes)
        return false;
    for (const QChar c : name) {
        if (isControl(c) || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

bool isWellFormed(const QString &text)
{
    return text.isValidUtf16();
}

bool isValidEngineListName(const QString &name)
{
    // The list is stored as sites/<name>.lmx: it must not replace one of the
    // program's own files there.
    return isPlainFileName(name) && !equalsAnyIgnoringCase(name, sitesOwnBaseNames(), QString());
}

bool isValidBatchListName(const QString &name)
{
    // Stored as sites/<name>.lmb, which cannot collide with an own file; a name
    // that spells one of them out in full is refused all the same, so that no
    // list is mistaken for one of those files.
    return isPlainFileName(name) && !equalsAnyIgnoringCase(name, sitesOwnBaseNames(), QStringLiteral(".lmx"));
}

bool isValidEngineName(const QString &name)
{
    // data/<name>.lmx: the data folder's own files are no engine definitions,
    // so an engine of such a name has none.
    return isPlainFileName(name) && !equalsAnyIgnoringCase(name, dataOwnBaseNames(), QString());
}

bool isValidDefinitionName(const QString &name)
{
    return isPlainFileName(name) && !equalsAnyIgnoringCase(name, dataOwnBaseNames(), QString());
}

QString refusedMessage(const QString &name)
{
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QChar &c = shown[i];
        if (isControl(c)) {
            c = QLatin1Char(' ');
        } else if (c.isHighSurrogate() && i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            c = QChar(QChar::ReplacementCharacter);
        }
    }
    return QStringLiteral("\"%1\" cannot be used as a name.  Names may not be empty, "
                          "\".\" or \"..\", hold / or \\ or control characters, "
                          "or name one of Lumaro's own files.")
        .arg(shown);
}

}  // namespace Names
