#pragma once
// The engine definitions of a submission run, read ahead of the run on a
// thread of their own: while one engine's request waits for its answer, the
// next engines' files are read and parsed, so that the run itself only looks
// values up. Each definition is read once per run.
//
//   DefinitionReader reader(dataDir, engines, sites > 1);
//   std::shared_ptr<const IniFile> d = reader.take(i);   // null: no definition file
//   ... build the request ...
//   reader.retire(std::move(d));                          // freed off the run's thread
//
// A name that cannot be a file name counts as having no file. A file that
// exists but cannot be read gives its AppError from take(), for that engine.
// Files are read in the order of the list, some engines ahead of the last
// one taken.
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <future>
#include <memory>
#include <vector>

class IniFile;

class DefinitionReader
{
public:
    // `keep`: definitions stay once read (a run with further sites needs them
    // again); otherwise each goes once taken and retired, and memory stays
    // flat however many engines there are.
    DefinitionReader(const QString &dataDir, const QStringList &engines, bool keep, int ahead = 16);
    // Waits for the reads still under way.
    ~DefinitionReader();
    DefinitionReader(const DefinitionReader &) = delete;
    DefinitionReader &operator=(const DefinitionReader &) = delete;

    // The definition of engines[index], waiting for its read when it is not
    // done yet.
    std::shared_ptr<const IniFile> take(int index);
    // A definition the caller is done with: freed on the reading thread.
    void retire(std::shared_ptr<const IniFile> &&definition);

private:
    using Result = std::shared_ptr<const IniFile>;

    void scheduleUpTo(int end);

    QString m_dataDir;
    QStringList m_engines;
    bool m_keep;
    int m_ahead;
    int m_scheduled = 0;   // slots below this have their read under way or done
    std::vector<std::shared_future<Result>> m_slots;
    std::vector<Result> m_retired;
    QThreadPool m_pool;
};
