#pragma once
// Named lists kept in the sites folder: a names file (one name per line, in
// order of first save, no two equal) and one plain-list file per name.
//   engine lists: names in englist.lmx, items in <name>.lmx
//   batch lists:  names in lmxbatch.lmx, items in <name>.lmb
// A name becomes a file name, so it is checked first (Names::isValidEngineListName
// / isValidBatchListName): a refused name never reaches the file system.
#include <QString>
#include <QStringList>

class NamedListStore
{
public:
    static NamedListStore engineLists(const QString &sitesDir);
    static NamedListStore batchLists(const QString &sitesDir);

    QString sitesDir() const { return m_dir; }
    QString namesPath() const;
    bool hasNames() const;      // the names file exists
    QStringList names() const;  // empty when the names file is missing
    bool isValidName(const QString &name) const;
    // The list file for `name`; empty for a refused name.
    QString itemsPath(const QString &name) const;
    bool exists(const QString &name) const;  // false for a refused name

    // The message for a name that is refused (empty or unusable as a file name).
    QString refusedMessage(const QString &name) const;

    // Writes the items to the list's file and adds the name to the names file
    // when no line equals it exactly. Engine lists write the list's file first,
    // batch lists the names file first. Every write is atomic. Throws AppError
    // for a refused name (nothing written) and AppError::cannotCreate when a
    // file cannot be written (that file keeps its old content).
    void save(const QString &name, const QStringList &items);

    // The items of the list. Throws AppError for a refused name and
    // AppError::cannotOpen(path) when the list's file is missing or unreadable.
    QStringList load(const QString &name) const;

    // Deletes the list's file when it exists and, with `removeFromNames`, every
    // line of the names file equal to the name (the names file is rewritten only
    // when it changed). Returns false when there was nothing to delete. Throws
    // AppError for a refused name (nothing touched) and when the file cannot be
    // deleted (then the names file is left as it was).
    bool remove(const QString &name, bool removeFromNames = true);

private:
    enum class Kind { Engine, Batch };
    NamedListStore(Kind kind, const QString &sitesDir);
    void checkName(const QString &name) const;
    void addToNames(const QString &name) const;

    Kind m_kind;
    QString m_dir;
};
