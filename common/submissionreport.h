#pragma once
// The submission report of the last run, as plain text and as an HTML page,
// and the files it is written to. The layouts take a plain record that the
// main window fills from its lists and controls when a report is written; they
// keep nothing between reports.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct SubmissionReportData
{
    QString date;           // the day the report is written (short date form)
    QString runStarted;     // time of day the run started; empty before any run
    QString runCompleted;   // time of day set before each automatic report and at the run's end
    QString description;    // the description lines as the run joined them, each followed by one blank
    QStringList succeeded;  // engines that took the site, in list order
    QStringList failed;     // failed, skipped and timed-out engines, as the run listed them
    QString url;            // the full site URL
    QString title;
    QString category;      // the category text as shown, "SELECT A CATEGORY " when none was chosen
    QStringList keywords;  // keywords 1 to 18 (missing ones count as empty)
    QString brandName;     // "Name on Reports:"
    QString brandUrl;      // "URL on Reports:"

    int successCount() const { return int(succeeded.size()); }
    int failureCount() const { return int(failed.size()); }
    int engineTotal() const { return successCount() + failureCount(); }
};

struct SiteRecord;

namespace SubmissionReport {

enum class Format { Text, Html };

// What the last run left: its times, the description as it joined it, and
// the two result lists in list order.
struct RunOutcome
{
    QString runStarted;
    QString runCompleted;
    QString description;
    QStringList succeeded;
    QStringList failed;
};
// The record of a report written now: the site as the controls hold it, the
// run's outcome, the brand, and today's date from the clock.
SubmissionReportData reportData(const SiteRecord &site, const RunOutcome &run, const QString &brandName,
                                const QString &brandUrl);

constexpr int KeywordCount = 18;

// A rule of 65 equals signs or 65 hyphens.
QString equalsRule();
QString hyphenRule();
// A data line: the label padded with blanks to 21 characters, ": ", the value.
QString dataLine(const QString &label, const QString &value);
// The 18 keywords joined by single blanks: always 17 blanks, so empty keywords
// leave runs of blanks and trailing blanks.
QString keywordLine(const QStringList &keywords);

// The text report from its "Date" line to the rule that closes the site data
// (shared with the e-mail report).
QStringList textSummaryLines(const SubmissionReportData &data);
// The two list sections of the text report; `failureNote` is the note's middle
// line, which the e-mail report spells differently.
QStringList textListLines(const SubmissionReportData &data, const QString &failureNote);

// The whole text report, one entry per line.
QStringList textLines(const SubmissionReportData &data);
// The whole HTML page, one entry per line; every value is escaped.
QStringList htmlLines(const SubmissionReportData &data);
// The file's bytes: UTF-8, each line followed by CR LF.
QByteArray fileBytes(const SubmissionReportData &data, Format format);

// `text` shown as text inside HTML: "&", "<", ">" and the double quote escaped.
QString htmlEscaped(const QString &text);

// The name of an automatic report file, without extension, made from the site
// title: "/", "\", NUL and other control characters become "_"; an empty title,
// "." and ".." become "None Entered"; a name too long for the file system is
// cut (between characters).
QString fileBaseName(const QString &title);
// `baseDir`/reports/<file base name>.txt or .htm.
QString automaticPath(const QString &baseDir, const QString &title, Format format);

// Why a report file was not written. The text is the message to show.
struct WriteError
{
    enum Kind { None, CannotCreateFolder, CannotWriteFile };
    Kind kind = None;
    QString path;  // the file that was not written
    QString text;
    bool failed() const { return kind != None; }
};

// Writes the report whole and atomically to `path`; an old file stays as it
// was when the write fails.
WriteError write(const QString &path, const SubmissionReportData &data, Format format);
// The report of a run: written to automaticPath(), creating reports/ when it
// is missing.
WriteError writeAutomatic(const QString &baseDir, const SubmissionReportData &data, Format format);

// Texts of the manual path.
QString savedMessage(Format format);  // "Your Text report has been saved" / "... HTML ..."
QString multiSiteWarning();
// Whether the multi-site warning follows a report: more than one site listed.
bool needsMultiSiteWarning(int sitesToSubmit);

// Save-dialog settings of the two buttons.
struct SaveDialogText
{
    QString title;
    QString filter;
    QString defaultSuffix;
    QString fileName;
};
SaveDialogText saveDialog(Format format);

}  // namespace SubmissionReport
