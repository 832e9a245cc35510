#pragma once
// Building one submission request from a site record and an engine definition.
#include "endpoints.h"
#include "siterecord.h"

#include <QString>
#include <QStringList>

class IniFile;

struct SubmissionRequest
{
    QString url;         // ACTION, or the built URL of a built-in engine
    QString method;      // METHOD as written
    QByteArray body;     // the field string, form-encoded values: name=value&...
    QString addUrlPage;  // SITE/URL, for the error log
    QString descline;    // description line (unencoded), for the reports
};

namespace RequestBuilder {
// The eighteen engines whose request URL is built from the site data.
const QStringList &builtinEngines();
// Site data as it goes on the wire: UTF-8, blank as "+", A-Za-z0-9*-._ kept, else %XX.
QByteArray formEncode(const QString &text);

enum class Outcome { Built, MissingDefinition, EmptyUrl };

// Builds the request for `engine` from data/<engine>.lmx. Empty fields of `site`
// receive their defaults (the caller writes them back into its controls); the
// description default goes into the request's descline only. A name that cannot
// be a file name counts as a missing definition. Site values are form-encoded in
// the body and in built-in URLs; field names, category values, extra entries and
// ACTION go as written. Throws AppError for an extras count that is no integer.
Outcome build(const QString &dataDir, const QString &engine, SiteRecord &site, const Endpoints &endpoints,
              SubmissionRequest &out);
// The same from a definition already read (a run that submits several sites
// reads each engine's file once); never gives MissingDefinition.
Outcome build(const IniFile &definition, const QString &engine, SiteRecord &site, const Endpoints &endpoints,
              SubmissionRequest &out);
}  // namespace RequestBuilder
