/*
 * Stores named lists as files in a sites directory: one names file listing the list names, and one
 * items file per list. Engine and batch stores differ only in their file names and name rules,
 * chosen by m_kind. A name is validated before any path is formed. save, load and remove throw
 * AppError for a refused name, and load and remove also throw when a file cannot be opened or
 * deleted.
 */
#include "namedlists.h"

#include "apperror.h"
#include "names.h"
#include "plainlist.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Strips trailing slashes but keeps a lone "/", so "/data/sites//" becomes "/data/sites".
QString withoutTrailingSlash(QString dir)
{
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

}  // namespace

NamedListStore::NamedListStore(Kind kind, const QString &sitesDir) : m_kind(kind), m_dir(withoutTrailingSlash(sitesDir))
{}

NamedListStore NamedListStore::engineLists(const QString &sitesDir)
{
    return NamedListStore(Kind::Engine, sitesDir);
}

NamedListStore NamedListStore::batchLists(const QString &sitesDir)
{
    return NamedListStore(Kind::Batch, sitesDir);
}

QString NamedListStore::namesPath() const
{
    return m_dir + (m_kind == Kind::Engine ? QStringLiteral("/englist.lmx") : QStringLiteral("/lmxbatch.lmx"));
}

bool NamedListStore::hasNames() const
{
    return PlainList::exists(namesPath());
}

QStringList NamedListStore::names() const
{
    return hasNames() ? PlainList::read(namesPath()) : QStringList();
}

bool NamedListStore::isValidName(const QString &name) const
{
    return m_kind == Kind::Engine ? Names::isValidEngineListName(name) : Names::isValidBatchListName(name);
}

QString NamedListStore::itemsPath(const QString &name) const
{
    // A refused name yields an empty path, which exists() turns into false without touching the
    // disk.
    if (!isValidName(name))
        return QString();
    return m_dir + QLatin1Char('/') + name + (m_kind == Kind::Engine ? QStringLiteral(".lmx") : QStringLiteral(".lmb"));
}

bool NamedListStore::exists(const QString &name) const
{
    const QString path = itemsPath(name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString NamedListStore::refusedMessage(const QString &name) const
{
    if (name.isEmpty())
        return m_kind == Kind::Engine ? QStringLiteral("Please enter a name for the engine list.")
                                      : QStringLiteral("Please enter a name for the batch list.");
    return Names::refusedMessage(name);
}

void NamedListStore::checkName(const QString &name) const
{
    if (!isValidName(name))
        throw AppError(refusedMessage(name));
}

void NamedListStore::addToNames(const QString &name) const
{
    QStringList list = names();
    // The name is added only once, and the names file is written again even when nothing changed.
    if (!list.contains(name))  // exact, case-sensitive
        list.append(name);
    PlainList::write(namesPath(), list);
}

void NamedListStore::save(const QString &name, const QStringList &items)
{
    checkName(name);
    const QString path = itemsPath(name);
    // The order differs by kind: an engine list writes its items file before adding its name,
    // while a batch list adds its name first.
    if (m_kind == Kind::Engine) {
        PlainList::write(path, items);
        addToNames(name);
    } else {
        addToNames(name);
        PlainList::write(path, items);
    }
}

QStringList NamedListStore::load(const QString &name) const
{
    checkName(name);
    const QString path = itemsPath(name);
    // A missing items file throws cannotOpen even when the name is still in the names file.
    if (!QFileInfo(path).isFile())
        throw AppError::cannotOpen(path);
    return PlainList::read(path);
}

bool NamedListStore::remove(const QString &name, bool removeFromNames)
{
    checkName(name);
    bool removed = false;

    const QString path = itemsPath(name);
    const QFileInfo info(path);
    // QFileInfo::exists() is false for a dangling symbolic link, so isSymLink() is checked too,
    // and such a link is deleted as well.
    if (info.exists() || info.isSymLink()) {
        QFile file(path);
        if (!file.remove())
            throw AppError(QStringLiteral("Cannot delete file ") + path);
        removed = true;
    }

    // The result is true when either the file was deleted or the name was taken out of the names
    // file; removeAll() drops every exact copy of the name.
    if (removeFromNames && hasNames()) {
        QStringList list = names();
        if (list.removeAll(name) > 0) {
            PlainList::write(namesPath(), list);
            removed = true;
        }
    }
    return removed;
}
