#pragma once
// What the main window hands to each of its tabs (see README.md): the base
// folder, the installation's hosts, the settings, the shared run state, the
// HTTP clients and the narrow interfaces through which one tab asks another.
#include "endpoints.h"
#include "siterecord.h"

#include <QString>

#include <functional>

class HttpClient;
class QWidget;
struct Options;

// State several parts of the window share: what the run's reports say of
// it, the unattended run and the debug capture. Plain values, owned by the main window.
struct WorkbenchState
{
    bool autorunflag = false;  // the run was started unattended
    bool debugmode = false;    // answers are captured into the response window
    bool autoreport = false;   // the report being written is an automatic one
    bool emailsubmit = false;
    bool emailrank = false;
    QString runstarted;    // long time of the run's start
    QString runcompleted;  // long time of its end (or of the last automatic report)
    QString descline;      // the description as one line, of the last request
};

// The site record as the Site Data tab holds it: what other tabs may ask of it.
class SiteSource
{
public:
    virtual ~SiteSource() = default;
    // The record as the controls hold it (its full URL is the text of `url`).
    virtual SiteRecord siteRecord() const = 0;
    // Fills every control of the record, `url` with the record's fullUrl().
    virtual void setSiteRecord(const SiteRecord &record) = 0;
    // What loading a profile leaves on the tab: the last-run text, the record
    // and the rebuilt `url`.
    virtual void showLoadedProfile(const SiteRecord &record, const QString &lastRun) = 0;
    // The site's full URL (the text of `url`).
    virtual QString siteUrl() const = 0;
};

struct WorkbenchContext
{
    QWidget *window = nullptr;   // parent of dialogs and message boxes
    QString progdir;             // base folder followed by "/"
    Endpoints endpoints;         // hosts of the installation
    Options *options = nullptr;  // the settings, bound to the Options tab
    WorkbenchState *state = nullptr;
    HttpClient *submitHttp = nullptr;  // `HTTP1`: the submission run
    HttpClient *rankHttp = nullptr;    // `HTTP2`: the ranking check
    SiteSource *site = nullptr;        // the Site Data tab
    // Whether a submission run is in progress: the lists it reads stay as they are.
    std::function<bool()> runInProgress;

    QString dataDir() const { return progdir + QStringLiteral("data"); }
    QString sitesDir() const { return progdir + QStringLiteral("sites"); }
    bool running() const { return runInProgress && runInProgress(); }
};
