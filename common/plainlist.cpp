#include "plainlist.h"

#include "textcodec.h"

#include <QFileInfo>

namespace PlainList {

bool exists(const QString &path)
{
    return QFileInfo(path).isFile();
}

QStringList read(const QString &path)
{
    return TextCodec::splitLines(TextCodec::decode(TextCodec::readFile(path)));
}

void write(const QString &path, const QStringList &entries)
{
    // One line per entry: a CR or LF inside an entry is written as a blank, so
    // that the entry does not come back as several.
    QStringList lines = entries;
    for (QString &line : lines) {
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) {
            line.replace(QLatin1Char('\r'), QLatin1Char(' '));
            line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
    }
    TextCodec::writeFileAtomic(path, TextCodec::joinLines(lines));
}

}  // namespace PlainList
