/*
 * Decides how each engine of a submission run is reported. judge maps the request's HttpError and
 * the Skip flag to a Verdict. isAcceptedRedirect and its message form recognise the three 302
 * replies that count as success. entryFor turns an outcome kind into its result-list text.
 */
#include "submissionoutcome.h"

namespace SubmissionJudge {

Verdict judge(const std::optional<HttpError> &error, bool skipped)
{
    if (!error)
        return skipped ? Verdict::Skipped : Verdict::Success;
    switch (error->kind()) {
    // A time-out wins over Skip: it is TimedOut even when Skip was pressed.
    case HttpError::Kind::TimedOut:
        return Verdict::TimedOut;
    case HttpError::Kind::Aborted:
        // Our own interruption says nothing about the engine; an abort that
        // came from elsewhere (the client going away) is a failure like any.
        if (skipped)
            return Verdict::Skipped;
        // Without Skip, an abort falls through to the checks below and ends as Failed.
        break;
    default:
        break;
    }
    if (skipped)
        return Verdict::SkippedFailed;
    // Reached only without Skip; e.g. a Status error 302 "Moved Temporarily" gives Success302,
    // while a 302 with any other reason, or a 500, gives Failed.
    if (error->kind() == HttpError::Kind::Status && isAcceptedRedirect(error->statusCode(), error->reasonPhrase()))
        return Verdict::Success302;
    return Verdict::Failed;
}

bool isAcceptedRedirect(int code, const QString &reason)
{
    return code == 302
        && (reason == QLatin1String("Found") || reason == QLatin1String("Moved Temporarily")
            || reason == QLatin1String("Document Found"));
}

bool isAcceptedRedirectMessage(const QString &message)
{
    for (const char *reason : {"Found", "Moved Temporarily", "Document Found"}) {
        // Builds each accepted message the way HttpError formats it and compares whole strings, so
        // a message with extra text does not match.
        if (message == HttpError::statusMessage(302, QLatin1String(reason)))
            return true;
    }
    return false;
}

bool failedOnItsOwn(Verdict verdict)
{
    // Success302 counts here because its request ended in an error of its own.
    return verdict == Verdict::Success302 || verdict == Verdict::SkippedFailed || verdict == Verdict::Failed;
}

}  // namespace SubmissionJudge

QString SubmissionOutcome::entryFor(Kind kind, const QString &engine)
{
    switch (kind) {
    case Kind::Succeeded:
    case Kind::Failed:
        // Succeeded and Failed entries are both the bare name; the list they are put in tells them
        // apart.
        return engine;
    case Kind::TimedOut:
        return QStringLiteral("Timed Out: ") + engine;
    case Kind::Skipped:
        return QStringLiteral("Skipped: ") + engine;
    case Kind::Cancelled:
        break;
    }
    return QString();
}
