#include "errorlogfile.h"

#include "apperror.h"
#include "textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char *const kFileName = "error.log";
const char *const kHeader = "Lumaro Error Log...";
const char *const kSeparator = "=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-";

// A line break inside a value would split one entry line into two and could
// pose as a further entry: it is written as a blank.
QString oneLine(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return text;
}

// Appends the separator and `lines` in one write, to a file that exists; a
// missing file is left missing.
bool appendEntry(const QString &baseDir, const QStringList &lines)
{
    const QString file = ErrorLogFile::path(baseDir);
    if (!QFileInfo(file).isFile())
        return false;

    QStringList all;
    all.reserve(lines.size() + 1);
    all << QString::fromLatin1(kSeparator);
    for (const QString &line : lines)
        all << oneLine(line);
    const QByteArray bytes = TextCodec::joinLines(all);

    QFile f(file);
    // ExistingOnly: removed between the check and the open, it stays removed.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly)) {
        if (!QFileInfo::exists(file))
            return false;
        throw AppError::cannotOpen(file);
    }
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw AppError::cannotOpen(file);
    f.close();
    if (f.error() != QFileDevice::NoError)
        throw AppError::cannotOpen(file);
    return true;
}

}  // namespace

namespace ErrorLogFile {

QString path(const QString &baseDir)
{
    return QDir(baseDir).filePath(QLatin1String(kFileName));
}

bool exists(const QString &baseDir)
{
    return QFileInfo(path(baseDir)).isFile();
}

bool appendTimedOut(const QString &baseDir, const QString &engine)
{
    return appendEntry(baseDir, {QStringLiteral("Engine Timed Out: ") + engine});
}

bool appendSkipped(const QString &baseDir, const QString &engine)
{
    return appendEntry(baseDir, {QStringLiteral("User Skipped Engine: ") + engine});
}

bool appendFailed(const QString &baseDir, const QString &message, const QString &engine, const QString &addUrlPage,
                  const QString &method, const QString &requestUrl)
{
    return appendEntry(baseDir,
                       {
                           QStringLiteral("Error   : ") + message + QStringLiteral(" Site Name: ") + engine,
                           QStringLiteral("URL     : ") + addUrlPage,
                           QStringLiteral("Method  : ") + method,
                           QStringLiteral("Action  : ") + requestUrl,
                       });
}

void clear(const QString &baseDir)
{
    TextCodec::writeFileAtomic(path(baseDir), TextCodec::joinLines({QString::fromLatin1(kHeader)}));
}

QStringList read(const QString &baseDir)
{
    const QString file = path(baseDir);
    if (!QFileInfo(file).isFile())
        throw AppError::cannotOpen(file);
    return TextCodec::splitLines(TextCodec::decode(TextCodec::readFile(file)));
}

}  // namespace ErrorLogFile
