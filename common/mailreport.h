#pragma once
// E-mail reports: the settings they need, the checks before a report is
// opened, sent or mailed automatically, the body layouts and the status the
// report window shows for each stage of a send.
#include "mailer.h"
#include "mailmessage.h"
#include "submissionreport.h"

#include <QString>
#include <QStringList>

// The Options tab's e-mail settings, as the edits hold them when a report is
// opened or mailed.
struct EmailReportSettings
{
    QString smtpServer;   // "SMTP Server:"
    QString fromAddress;  // "Mail From Address:"
    QString fromName;     // "Mail From Name:"
    QString subject;      // "Subject:"
};

struct Options;

namespace MailReport {

// The e-mail settings of the Options tab.
EmailReportSettings settingsFrom(const Options &options);

// Opening a report by hand ("E-Mail", "EMAIL Report"): the first missing
// setting among server, sender name and sender address; None when all are
// there. An empty text is a text of length 0 (blanks count as filled).
MailError openingCheck(const EmailReportSettings &settings);
// Pressing "Send": no server, then no recipient.
MailError sendingCheck(const QString &smtpServer, const QString &to);
// The automatic e-mail needs all four settings (server, sender address,
// sender name, subject).
bool autoMailReady(const EmailReportSettings &settings);
// The Submit tab's label text when an automatic e-mail cannot be sent.
QString autoMailNotReadyText();

// A report's body: the custom message's lines, two empty lines, the report's
// lines from its title line to its closing rule, three empty lines, "Site
// Submissions by " and the brand name, and the brand URL.
QStringList reportBody(const QStringList &customMessage, const QStringList &reportLines, const QString &brandName,
                       const QString &brandUrl);
// The submission report's body (brand name and URL from `data`).
QStringList submissionBody(const QStringList &customMessage, const SubmissionReportData &data);

// What the report window shows for a stage: its status text (a null text
// leaves the label as it is) and the progress bar's value (-1 leaves it).
struct StageView
{
    QString status;
    int progress = -1;
    bool beep = false;
};
StageView stageView(Mailer::Stage stage, int value);
// The progress bar's value once the message is filled in, before the send.
constexpr int ProgressBeforeSend = 10;

}  // namespace MailReport
