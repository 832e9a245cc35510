/*
 * Saves, loads and deletes custom engine definitions in the data folder, keeping the custom engine
 * list in step with the definition files. save and remove change the list first, after taking a
 * Snapshot of its old bytes. If the step on the definition file then fails, the snapshot is
 * written back before the error is thrown. checkedPath refuses a name the names check rejects
 * before any file is touched.
 */
#include "definitionstore.h"

#include "apperror.h"
#include "names.h"
#include "plainlist.h"
#include "textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

// A file's bytes before a change, to put back when a later step fails.
struct Snapshot
{
    QString path;
    std::optional<QByteArray> bytes;  // unset: the file did not exist

    static Snapshot of(const QString &path)
    {
        Snapshot s;
        s.path = path;
        if (QFileInfo(path).isFile())
            s.bytes = TextCodec::readFile(path);
        return s;
    }

    // Best effort: the caller reports the failure that made it necessary.
    void restore() const noexcept
    {
        // Every exception is swallowed, so restore can run inside a catch without replacing the
        // error being reported.
        try {
            if (bytes)
                TextCodec::writeFileAtomic(path, *bytes);
            else
                QFile::remove(path);
        } catch (...) {}
    }
};

QString checkedPath(const QString &dataDir, const QString &name)
{
    if (!Names::isValidDefinitionName(name))
        throw AppError(Names::refusedMessage(name));
    // e.g. dataDir "data" and name "Foo" give "data/Foo.lmx".
    return dataDir + QLatin1Char('/') + name + QStringLiteral(".lmx");
}

}  // namespace

namespace DefinitionStore {

QString unableToWrite(const QString &path)
{
    return QStringLiteral("Unable to write to ") + path;
}

QString cannotDelete(const QString &path)
{
    return QStringLiteral("Cannot delete file ") + path;
}

void save(const QString &dataDir, const EngineDefinition &definition)
{
    const QString name = definition.siteName;
    const QString path = checkedPath(dataDir, name);
    const QString listPath = CustomEngineList::path(dataDir);

    QDir().mkpath(dataDir);  // a failure shows in the list's write below

    const Snapshot oldList = Snapshot::of(listPath);
    // A missing list starts empty, and a name already listed (exact case) is not appended again,
    // so saving twice leaves one line.
    QStringList lines = PlainList::exists(listPath) ? PlainList::read(listPath) : QStringList();
    if (!lines.contains(name, Qt::CaseSensitive))
        lines.append(name);
    // The list is written before the definition: if this write throws, nothing else has changed
    // yet.
    PlainList::write(listPath, lines);

    try {
        definition.save(path);
    } catch (const AppError &) {
        oldList.restore();
        throw AppError(unableToWrite(path));
    }
}

EngineDefinition load(const QString &dataDir, const QString &name)
{
    const QString path = checkedPath(dataDir, name);
    if (!QFileInfo(path).isFile())
        throw AppError::cannotOpen(path);
    return EngineDefinition::load(path);
}

void remove(const QString &dataDir, const QString &name)
{
    const QString path = checkedPath(dataDir, name);
    const QString listPath = CustomEngineList::path(dataDir);

    const Snapshot oldList = Snapshot::of(listPath);
    if (oldList.bytes) {
        // The snapshot's bytes are reused, so the list is read once; lastIndexOf removes only the
        // final line if the name appears twice.
        QStringList lines = TextCodec::splitLines(TextCodec::decode(*oldList.bytes));
        const int at = int(lines.lastIndexOf(name));
        if (at >= 0)
            lines.removeAt(at);
        PlainList::write(listPath, lines);
    }

    // A definition file already gone is not an error; only one that exists and cannot be removed
    // puts the list back.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        if (oldList.bytes)
            oldList.restore();
        throw AppError(cannotDelete(path));
    }
}

}  // namespace DefinitionStore
