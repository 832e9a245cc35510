#pragma once
// The rules of the editor's live test of a definition: whether a site was
// chosen, which profile a choice names, the request (built by the same rules
// as a submission, at the action URL and with the method the editor shows),
// how it is sent and how its failure is judged.
#include "siterecord.h"
#include "submissionrequest.h"

#include <QString>

namespace DefinitionTest {
// The text the site choice shows before a site is picked.
QString noSiteText();
// False for an empty choice and for noSiteText().
bool siteChosen(const QString &choice);

// The profile saved for a full URL typed as the choice (sites/lmxurlsrev.lmx);
// empty when the file is missing or does not map it.
QString profileForChoice(const QString &sitesDir, const QString &choice);

// The request for `engine` from data/<engine>.lmx and the site, built by the
// submission's rules (defaults written into `site`, site values form-encoded),
// but sent to `action` with `method` whatever the file's SITE section says,
// and never at a built-in engine's URL.
RequestBuilder::Outcome build(const QString &dataDir, const QString &engine, const QString &action,
                              const QString &method, SiteRecord &site, SubmissionRequest &out);

enum class Send { Post, Get, Nothing };
// "POST" posts the field string, "GET" requests the URL alone (exact case);
// anything else sends nothing.
Send sendKind(const QString &method);

// A failure that counts as success: the engine redirected after accepting.
bool isAcceptedFailure(const QString &message);
}  // namespace DefinitionTest
