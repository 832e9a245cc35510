#pragma once
// The engine definitions of a submission run, read ahead of the run on a
// thread of their own: while one engine's request waits for its answer, the
// next engines' files are read and their requests built from the site data
// of the moment, so that the run only checks that the site data are still
// the same. Each definition is read once per run.
//
//   DefinitionReader reader(dataDir, engines, endpoints, site, sites > 1);
//   DefinitionReader::Prepared p = reader.take(i, site);
//   if (!p.definition) ...                    // no definition file
//   else if (p.isFor(site)) ...               // p.outcome, p.request, p.site
//   else ... RequestBuilder::build(*p.definition, ...)
//   reader.retire(std::move(p));              // freed off the run's thread
//
// A name that cannot be a file name counts as having no file. A file that
// exists but cannot be read gives its AppError from take(), for that engine.
// Files are read in the order of the list, some engines ahead of the last
// one taken.
#include "endpoints.h"
#include "siterecord.h"
#include "submissionrequest.h"

#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <exception>
#include <future>
#include <memory>
#include <vector>

class IniFile;

class DefinitionReader
{
public:
    struct Prepared
    {
        std::shared_ptr<const IniFile> definition;  // null: no definition file
        // The request as built ahead from `siteBefore`; `site` holds the
        // defaults it filled in. `error`: the build failed (it is raised
        // again when the request is used).
        SiteRecord siteBefore;
        SiteRecord site;
        RequestBuilder::Outcome outcome = RequestBuilder::Outcome::MissingDefinition;
        SubmissionRequest request;
        std::exception_ptr error;

        // Whether the request was built from these site data.
        bool isFor(const SiteRecord &current) const { return definition && siteBefore == current; }
    };

    // `keep`: definitions stay once read (a run with further sites needs them
    // again); otherwise each goes once taken and retired, and memory stays
    // flat however many engines there are. `site`: the site data the first
    // requests are built from.
    DefinitionReader(const QString &dataDir, const QStringList &engines, const Endpoints &endpoints,
                     const SiteRecord &site, bool keep, int ahead = 16);
    // Waits for the reads still under way.
    ~DefinitionReader();
    DefinitionReader(const DefinitionReader &) = delete;
    DefinitionReader &operator=(const DefinitionReader &) = delete;

    // What was prepared for engines[index], waiting for it when it is not
    // done yet. `site`: the site data now, from which the next requests are
    // built ahead.
    Prepared take(int index, const SiteRecord &site);
    // Something the caller is done with: freed on the reading thread.
    void retire(Prepared &&done);

private:
    using Result = std::shared_ptr<const Prepared>;

    void scheduleUpTo(int end, const SiteRecord &site);

    QString m_dataDir;
    QStringList m_engines;
    Endpoints m_endpoints;
    bool m_keep;
    int m_ahead;
    int m_scheduled = 0;  // slots below this have their read under way or done
    std::vector<std::shared_future<Result>> m_slots;
    std::vector<std::shared_ptr<const IniFile>> m_retired;
    QThreadPool m_pool;
};
