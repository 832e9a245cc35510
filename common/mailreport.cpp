/*
 * Gathers the e-mail settings from Options and tests them at the points where a report is opened,
 * sent or mailed automatically. It also builds the body lines and maps each Mailer stage to the
 * report window's status text, progress value and beep. The functions are free and share no state.
 * settingsFrom() feeds openingCheck() and autoMailReady(), and submissionBody() wraps the
 * submission report's lines through reportBody().
 */
#include "mailreport.h"

#include "options.h"

namespace MailReport {

EmailReportSettings settingsFrom(const Options &o)
{
    EmailReportSettings s;
    s.smtpServer = o.smtpServer;
    s.fromAddress = o.emailAddr;
    s.fromName = o.emailFrom;
    s.subject = o.emailSubject;
    return s;
}

MailError openingCheck(const EmailReportSettings &s)
{
    // Tests emptiness only, returning the first missing value; whether the values are usable is
    // left to MailText::check.
    if (s.smtpServer.isEmpty())
        return MailError::make(MailError::NoServer,
                               QStringLiteral("You must specify an SMTP server on the options tab before you can "
                                              "use EMAIL reports"));
    if (s.fromName.isEmpty())
        return MailError::make(MailError::NoFromName,
                               QStringLiteral("You must specify a FROM NAME on the options tab before you can use "
                                              "EMAIL reports"));
    if (s.fromAddress.isEmpty())
        return MailError::make(MailError::NoFromAddress,
                               QStringLiteral("You must specify a return address on the options tab before you can "
                                              "use EMAIL reports"));
    return MailError();
}

MailError sendingCheck(const QString &smtpServer, const QString &to)
{
    // With both values empty, NoServer is returned, since the server is tested first.
    if (smtpServer.isEmpty())
        return MailError::make(MailError::NoServer,
                               QStringLiteral("You have not defined an SMTP Server on the Options tab of the main "
                                              "form."));
    if (to.isEmpty())
        return MailError::make(MailError::NoRecipient,
                               QStringLiteral("You must specify an E-Mail Address to mail this report to."));
    return MailError();
}

bool autoMailReady(const EmailReportSettings &s)
{
    // Unlike openingCheck(), this one also needs the subject; any one of the four being empty
    // makes it false.
    return !s.smtpServer.isEmpty() && !s.fromAddress.isEmpty() && !s.fromName.isEmpty() && !s.subject.isEmpty();
}

QString autoMailNotReadyText()
{
    return QStringLiteral("Cannot Auto-Mail - Settings not filled in");
}

QStringList reportBody(const QStringList &customMessage, const QStringList &reportLines, const QString &brandName,
                       const QString &brandUrl)
{
    // A two-line message with five report lines gives 2 + 2 + 5 + 3 + 2 = 14 lines.
    QStringList lines = customMessage;
    lines << QString() << QString();
    lines << reportLines;
    lines << QString() << QString() << QString();
    lines << QStringLiteral("Site Submissions by ") + brandName;
    lines << brandUrl;
    return lines;
}

QStringList submissionBody(const QStringList &customMessage, const SubmissionReportData &d)
{
    // The report part is a title naming the brand, an equals-sign rule, the summary lines and the
    // list lines; reportBody() then wraps it.
    QStringList report;
    report << d.brandName + QStringLiteral(" Site Submission Report");
    report << SubmissionReport::equalsRule();
    report << SubmissionReport::textSummaryLines(d);
    report << SubmissionReport::textListLines(
        d, QStringLiteral("inclduding a down site, heavy traffic, poor connections,"));
    return reportBody(customMessage, report, d.brandName, d.brandUrl);
}

StageView stageView(Mailer::Stage stage, int value)
{
    // The fixed values 20, 30, 40 and 100 step the bar through a send that began at
    // ProgressBeforeSend (10). Progress has a null status, so the label stays, and its value is
    // clamped, 130 giving 100. Only Closed beeps.
    switch (stage) {
    case Mailer::Opening:
        return {QStringLiteral("Opening Connection"), 20, false};
    case Mailer::Preparing:
        return {QStringLiteral("Preparing Message"), -1, false};
    case Mailer::Sending:
        return {QStringLiteral("Sending Mail"), 30, false};
    case Mailer::Progress:
        return {QString(), qBound(0, value, 100), false};
    case Mailer::MailSent:
        return {QStringLiteral("Mail Sent"), -1, false};
    case Mailer::Closing:
        return {QStringLiteral("Closing Connection"), 40, false};
    case Mailer::Closed:
        return {QStringLiteral("Connection Closed"), 100, true};
    case Mailer::Error:
        return {QStringLiteral("Error Sending Mail"), -1, false};
    case Mailer::AddressRejected:
        return {QStringLiteral("Address Rejected"), -1, false};
    }
    // Reached only for a value outside the enum; the default StageView changes nothing.
    return {};
}

}  // namespace MailReport
