/*
 * Implements the status panel's state changes and fixed texts. show sets the status and, for
 * statuses that define one, its blinking. The static helpers give the status line's text, the lamp
 * colours and the labels' filler. operator== compares every field, so two panels that differ in
 * any shown value are unequal.
 */
#include "submissionpanel.h"

void SubmissionPanel::show(RunStatus s)
{
    status = s;
    switch (s) {
    case RunStatus::Attempting:
    case RunStatus::TimedOut:
    case RunStatus::Skipped:
    case RunStatus::Failed:
        statusBlinking = true;
        break;
    case RunStatus::Posted:
    case RunStatus::Cancelled:
        statusBlinking = false;
        break;
    // These keep the blinking the previous status left; e.g. Failed and then Paused shows "Paused"
    // still blinking.
    case RunStatus::None:
    case RunStatus::Paused:
    case RunStatus::Complete:
        break;
    }
}

QString SubmissionPanel::statusText(RunStatus s)
{
    switch (s) {
    case RunStatus::None:
        // None gives an empty status line.
        break;
    case RunStatus::Attempting:
        return QStringLiteral("Attempting to Post Site");
    case RunStatus::Posted:
        return QStringLiteral("Posted Site");
    case RunStatus::TimedOut:
        return QStringLiteral("Site Timed Out");
    case RunStatus::Skipped:
        return QStringLiteral("Site Skipped");
    case RunStatus::Failed:
        return QStringLiteral("Site Failed");
    case RunStatus::Paused:
        return QStringLiteral("Paused");
    case RunStatus::Cancelled:
        return QStringLiteral("Cancelled");
    case RunStatus::Complete:
        return QStringLiteral("Complete");
    }
    return QString();
}

unsigned SubmissionPanel::lampRgb(LampColour c)
{
    switch (c) {
    case LampColour::Green:
        // Green shares the fallback return after the switch.
        break;
    case LampColour::Red:
        return 0xFF0000;
    case LampColour::Orange:
        return 0xFF8040;
    }
    return 0x00FF00;
}

unsigned SubmissionPanel::lampOffRgb()
{
    return 0x004400;
}

QString SubmissionPanel::periods()
{
    // Fifty dots.
    return QString(50, QLatin1Char('.'));
}

bool SubmissionPanel::operator==(const SubmissionPanel &o) const
{
    return status == o.status && statusBlinking == o.statusBlinking && lampOn == o.lampOn && lampColour == o.lampColour
        && site == o.site && engine == o.engine && gaugeMaximum == o.gaugeMaximum && completedGauge == o.completedGauge
        && remainingGauge == o.remainingGauge && completedCount == o.completedCount
        && remainingCount == o.remainingCount && toDo == o.toDo && successCount == o.successCount
        && failureCount == o.failureCount;
}
