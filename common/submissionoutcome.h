#pragma once
// How one engine of a submission run came out, judged from what its request
// did and from what the user pressed meanwhile.
//
//   request returned               Skip not pressed -> Success
//                                  Skip pressed     -> Skipped
//   ended by the client's time-out                  -> TimedOut
//   ended by our own abort (Skip, Cancel)           -> Skipped
//   any other failure              Skip pressed     -> Skipped, the request having failed
//                                  "151: 302 Found", "151: 302 Moved Temporarily",
//                                  "151: 302 Document Found" -> Success (the engine's
//                                  usual answer to a submission)
//                                  otherwise        -> Failed
//
// Cancel counts as Skip here; the run then ends instead of listing the engine.
#include "httpclient.h"
#include "submissionrequest.h"

#include <QString>

#include <optional>

namespace SubmissionJudge {

enum class Verdict {
    Success,        // the request returned
    Success302,     // it failed with one of the three accepted redirects
    TimedOut,       // the time-out ended it
    Skipped,        // Skip or Cancel ended it, or came after it returned
    SkippedFailed,  // Skip or Cancel came after it had failed on its own
    Failed,         // any other failure
};

// `error` is the failure of the request (none when it returned); `skipped`
// whether Skip or Cancel was pressed for this engine, before or during the
// request or after it came back.
Verdict judge(const std::optional<HttpError> &error, bool skipped);

// Whether a reply status counts as a successful submission although it is no
// 2xx: 302 with one of the three reason texts above, compared exactly.
bool isAcceptedRedirect(int code, const QString &reason);
// The same rule for a failure known only by its message ("151: 302 Found").
bool isAcceptedRedirectMessage(const QString &message);

// Whether the request's failure was its own (it left the engines still to do
// before its outcome was shown) rather than the run's interruption.
bool failedOnItsOwn(Verdict verdict);

}  // namespace SubmissionJudge

// One engine's outcome, as the run reports it.
struct SubmissionOutcome
{
    enum class Kind {
        Succeeded,  // listed among the successful submissions
        Failed,     // listed among the failed ones under its name
        TimedOut,   // listed among the failed ones as "Timed Out: " + name
        Skipped,    // listed among the failed ones as "Skipped: " + name
        Cancelled,  // Cancel ended the run on this engine: not listed
    };

    Kind kind = Kind::Succeeded;
    QString engine;
    // The entry for the result list (successes for Succeeded, failures
    // otherwise); empty for Cancelled.
    QString entry;
    // The request's failure, when it failed (a 302 success carries its
    // redirect here too; a request ended by Skip or Cancel carries the abort).
    std::optional<HttpError> error;
    SubmissionRequest request;
    int siteIndex = 0;
    int engineIndex = 0;

    bool listedAsSuccess() const { return kind == Kind::Succeeded; }
    bool listedAsFailure() const { return kind != Kind::Succeeded && kind != Kind::Cancelled; }

    // The list entry for a kind: the name, or the name behind "Timed Out: " or
    // "Skipped: "; empty for Cancelled.
    static QString entryFor(Kind kind, const QString &engine);
};
