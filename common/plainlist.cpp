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
    TextCodec::writeFileAtomic(path, TextCodec::joinLines(entries));
}

} // namespace PlainList
