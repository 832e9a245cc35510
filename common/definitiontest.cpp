/*
 * Holds the rules behind the editor's live test. It checks the site choice against a placeholder,
 * looks up the profile for a typed URL, and builds the request with the submission builder before
 * overriding its URL and method. It also maps the method text to a kind of send and judges a
 * failure through the submission judge.
 */
#include "definitiontest.h"
#include "submissionoutcome.h"

#include "endpoints.h"
#include "profilestore.h"

#include <QFileInfo>

namespace DefinitionTest {

QString noSiteText()
{
    return QStringLiteral("Select a site to test with");
}

bool siteChosen(const QString &choice)
{
    return !choice.isEmpty() && choice != noSiteText();
}

QString profileForChoice(const QString &sitesDir, const QString &choice)
{
    const ProfileStore store(sitesDir);
    // Without the URL map file the store is not consulted and the result is empty.
    if (!QFileInfo(store.urlMapPath()).isFile())
        return QString();
    return store.profileForUrl(choice);
}

RequestBuilder::Outcome build(const QString &dataDir, const QString &engine, const QString &action,
                              const QString &method, SiteRecord &site, SubmissionRequest &out)
{
    // The built-in URLs are replaced below, so the endpoints do not matter.
    const RequestBuilder::Outcome outcome = RequestBuilder::build(dataDir, engine, site, Endpoints(), out);
    // Only a built request is redirected; other outcomes leave `out` as the builder left it.
    if (outcome == RequestBuilder::Outcome::Built) {
        out.url = action;
        out.method = method;
    }
    return outcome;
}

Send sendKind(const QString &method)
{
    // Exact case: "post" gives Nothing.
    if (method == QLatin1String("POST"))
        return Send::Post;
    if (method == QLatin1String("GET"))
        return Send::Get;
    return Send::Nothing;
}

bool isAcceptedFailure(const QString &message)
{
    return SubmissionJudge::isAcceptedRedirectMessage(message);
}

}  // namespace DefinitionTest
