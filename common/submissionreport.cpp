/*
 * Produces the end-of-run submission report as plain text or HTML and saves it. reportData gathers
 * one site's fields and the run's outcome lists into SubmissionReportData. textLines and htmlLines
 * lay the data out line by line, both with a run summary, site data, successes and failures, in
 * that order. fileBytes joins the lines through TextCodec. write saves to a given path;
 * writeAutomatic derives the path from the title, under a reports folder it creates when needed.
 */
#include "submissionreport.h"

#include "clock.h"
#include "names.h"
#include "siterecord.h"
#include "textcodec.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSuccessNote1 = QStringLiteral("*Many directories and engines take weeks to add your submission.");
const QString kSuccessNote2 = QStringLiteral("*Many directories have limited capacity and may be full.");
const QString kFailureNote1 = QStringLiteral("Submission failures can be the result of many variables,");
const QString kFailureNote2 = QStringLiteral("including a down site, heavy traffic, poor connections,");
const QString kFailureNote3 = QStringLiteral("sites being moved, etc.");

QString num(int n)
{
    return QString::number(n);
}

// One line of the HTML table: a cell spanning both columns.
QString wideRow(const QString &cellAttributes, const QString &content)
{
    // cellAttributes goes right after colspan, so it has to begin with a blank; content is
    // inserted unescaped.
    return QStringLiteral("<tr><td colspan=\"2\"%1>%2</td></tr>").arg(cellAttributes, content);
}

QString headingRow(const QString &text)
{
    // Heading text is not escaped, which lets callers pass &nbsp; spacing.
    return wideRow(QStringLiteral(" bgcolor=\"#000000\""),
                   QStringLiteral("<font face=\"Arial\" color=\"#FFFF00\">") + text + QStringLiteral("</font>"));
}

// Only the value is escaped. The label is used as markup, and `emphasised` wraps the label's font
// tag in <em>.
QString valueRow(const QString &label, const QString &value, bool emphasised)
{
    const QString labelText =
        QStringLiteral("<font face=\"Arial\" color=\"#FFFFFF\">") + label + QStringLiteral("</font>");
    return QStringLiteral("<tr><td bgcolor=\"#400080\">%1</td>"
                          "<td bgcolor=\"#400080\"><font face=\"Arial\" color=\"#FFFF80\">%2</font></td></tr>")
        .arg(emphasised ? QStringLiteral("<em>") + labelText + QStringLiteral("</em>") : labelText,
             SubmissionReport::htmlEscaped(value));
}

// Entries are escaped, since they hold engine names with prefixes like "Skipped: ".
QString entryRow(const QString &entry)
{
    return wideRow(QStringLiteral(" bgcolor=\"#400080\""),
                   QStringLiteral("<font face=\"Arial\" color=\"#FFFFFF\">") + SubmissionReport::htmlEscaped(entry)
                       + QStringLiteral("</font>"));
}

QString notesRow(const QString &content)
{
    return wideRow(QStringLiteral(" bgcolor=\"#400080\""),
                   QStringLiteral("<small><small><font face=\"Arial\" color=\"#FF0000\">") + content
                       + QStringLiteral("</font></small></small>"));
}

}  // namespace

namespace SubmissionReport {

SubmissionReportData reportData(const SiteRecord &site, const RunOutcome &run, const QString &brandName,
                                const QString &brandUrl)
{
    SubmissionReportData d;
    // The date is taken when the report data is built, not when the run happened.
    d.date = Clock::shortDate();
    d.runStarted = run.runStarted;
    d.runCompleted = run.runCompleted;
    d.description = run.description;
    d.succeeded = run.succeeded;
    d.failed = run.failed;
    d.url = site.fullUrl();
    d.title = site.title;
    d.category = site.category;
    // Every key slot is copied, empty ones too, so keywordLine sees the slots in their positions.
    for (const QString &key : site.keys)
        d.keywords << key;
    d.brandName = brandName;
    d.brandUrl = brandUrl;
    return d;
}

QString equalsRule()
{
    return QString(65, QLatin1Char('='));
}
QString hyphenRule()
{
    return QString(65, QLatin1Char('-'));
}

QString dataLine(const QString &label, const QString &value)
{
    // Labels are padded to 21 characters and never cut: "Date" gets 17 blanks before ": ", and
    // "Submission Completed", at 20 characters, gets one.
    return label.leftJustified(21, QLatin1Char(' ')) + QStringLiteral(": ") + value;
}

QString keywordLine(const QStringList &keywords)
{
    // Always exactly KeywordCount items: extra keywords are dropped and missing ones become empty,
    // so after "a b" each padded empty slot adds one more blank.
    QStringList all = keywords.mid(0, KeywordCount);
    while (all.size() < KeywordCount)
        all << QString();
    return all.join(QLatin1Char(' '));
}

QStringList textSummaryLines(const SubmissionReportData &d)
{
    // The two equals rules close the run section and the site section; textLines puts the title
    // block above them.
    return {
        dataLine(QStringLiteral("Date"), d.date),
        dataLine(QStringLiteral("Submission Started"), d.runStarted),
        dataLine(QStringLiteral("Submission Completed"), d.runCompleted),
        dataLine(QStringLiteral("Engine Total"), num(d.engineTotal())),
        dataLine(QStringLiteral("Success Count"), num(d.successCount())),
        dataLine(QStringLiteral("Faliure Count"), num(d.failureCount())),
        equalsRule(),
        dataLine(QStringLiteral("Web Page"), d.url),
        dataLine(QStringLiteral("Title"), d.title),
        dataLine(QStringLiteral("Category"), d.category),
        dataLine(QStringLiteral("Description"), d.description),
        dataLine(QStringLiteral("Keywords"), keywordLine(d.keywords)),
        equalsRule(),
    };
}

QStringList textListLines(const SubmissionReportData &d, const QString &failureNote)
{
    QStringList lines;
    // Each list section is two blank lines, the count between hyphen rules, a blank line, the
    // entries, then the notes closed by an equals rule; an empty list leaves only the blank lines
    // around it.
    lines << QString() << QString() << hyphenRule()
          << num(d.successCount()) + QStringLiteral(" Successful Submissions...") << hyphenRule() << QString();
    lines << d.succeeded;
    lines << QString() << hyphenRule() << kSuccessNote1 << kSuccessNote2 << equalsRule();
    lines << QString() << QString() << hyphenRule()
          << num(d.failureCount()) + QStringLiteral(" Unsuccessful Submissions...") << hyphenRule() << QString();
    lines << d.failed;
    // The middle note line comes from the caller; textLines passes the second of the three fixed
    // lines.
    lines << QString() << hyphenRule() << kFailureNote1 << failureNote << kFailureNote3 << equalsRule();
    return lines;
}

QStringList textLines(const SubmissionReportData &d)
{
    QStringList lines;
    // The title line uses the brand name stored by reportData.
    lines << equalsRule() << d.brandName + QStringLiteral(" Submission Report") << equalsRule();
    lines << textSummaryLines(d);
    lines << textListLines(d, kFailureNote2);
    return lines;
}

QString htmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Works on each UTF-16 unit and replaces only &, <, > and the double quote, which covers
    // element text and double-quoted attribute values.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QStringList htmlLines(const SubmissionReportData &d)
{
    // Brand name and link are escaped once, then used in the title, the banner and the footer
    // link.
    const QString brand = htmlEscaped(d.brandName);
    const QString brandUrl = htmlEscaped(d.brandUrl);
    QStringList lines;
    lines << QStringLiteral("<html>") << QStringLiteral("<head>")
          << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">")
          << QStringLiteral("<title>") + brand + QStringLiteral(" Submission Report</title>")
          << QStringLiteral("</head>") << QStringLiteral("<body bgcolor=\"#FFFDF2\">")
          << QStringLiteral("<div align=\"center\">") << QStringLiteral("<hr>");

    // Banner.
    lines << QStringLiteral("<p align=\"center\"><big><em><strong><font face=\"Arial\" size=\"+3\">"
                            "<font color=\"#0000FF\">- </font><font color=\"#FF0000\">")
            + brand + QStringLiteral("</font><font color=\"#0000FF\"> -</font></font></strong></em></big><br>")
          << QStringLiteral("<strong><font face=\"Arial\" color=\"#400080\">"
                            "s&nbsp; u&nbsp; b&nbsp; m&nbsp; i&nbsp;"
                            "s&nbsp; s&nbsp; i &nbsp; o&nbsp; n&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; r&nbsp;e&nbsp; p&nbsp; "
                            "o&nbsp; r&nbsp; t"
                            "</font></strong></p>")
          << QStringLiteral("<hr>") << QStringLiteral("<div align=\"center\"><center>");

    // The table.
    lines << QStringLiteral("<table border=\"4\" width=\"450\" bordercolor=\"#000080\" bordercolorlight=\"#0000FF\" "
                            "bordercolordark=\"#000080\" cellspacing=\"0\">");
    // Headings space their letters apart and use &nbsp; where a wider gap must survive the
    // browser's collapsing of blanks.
    lines << headingRow(QStringLiteral("c u r r e n t&nbsp;&nbsp;&nbsp; s u b m i s s i o n . . ."));
    // Counts come from SubmissionReportData's own functions, the same ones the text report uses.
    lines << valueRow(QStringLiteral("Date:"), d.date, true)
          << valueRow(QStringLiteral("Submission Started:"), d.runStarted, true)
          << valueRow(QStringLiteral("Submission Completed:"), d.runCompleted, true)
          << valueRow(QStringLiteral("Engine Total:"), num(d.engineTotal()), true)
          << valueRow(QStringLiteral("Success Count:"), num(d.successCount()), true)
          << valueRow(QStringLiteral("Faliure Count:"), num(d.failureCount()), true);
    lines << headingRow(QStringLiteral("s i t e&nbsp;&nbsp;&nbsp; d a t a . . ."));
    // The HTML lists Description before Category; the text report lists it after.
    lines << valueRow(QStringLiteral("Web Page:"), d.url, false) << valueRow(QStringLiteral("Title:"), d.title, false)
          << valueRow(QStringLiteral("Description:"), d.description, false)
          << valueRow(QStringLiteral("Category:"), d.category, false)
          << valueRow(QStringLiteral("Keywords:"), keywordLine(d.keywords), false);
    // The count comes before the spaced heading; the plain blanks after it collapse to one in the
    // browser.
    lines << headingRow(num(d.successCount())
                        + QStringLiteral("     s u c c e s s f u l&nbsp;&nbsp;&nbsp; s u b m i s s i o n s . . . "));
    for (const QString &entry : d.succeeded)
        lines << entryRow(entry);
    lines << notesRow(kSuccessNote1 + QStringLiteral("<br>") + kSuccessNote2);
    // An empty spacer row between the success notes and the failure heading.
    lines << wideRow(QStringLiteral(" bgcolor=\"#400080\""), QStringLiteral("&nbsp;"));
    lines << headingRow(num(d.failureCount())
                        + QStringLiteral("     f a i l e d&nbsp;&nbsp;&nbsp; s u b m i s s i o n s . . ."));
    for (const QString &entry : d.failed)
        lines << entryRow(entry);
    // The HTML always uses the fixed failure note, whatever middle line textListLines is given.
    lines << notesRow(
        QStringLiteral("Submission failures can be the result of many variables, "
                       "including a down site, heavy traffic, poor connections, sites being moved, etc."));
    lines << QStringLiteral("</table>") << QStringLiteral("</center></div>") << QStringLiteral("</div>");

    // Footer.
    lines << QStringLiteral("<hr>")
          << QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"-1\"><small>Report Generated by </small>"
                            "<em><strong><font color=\"#FF0000\">")
            + brand + QStringLiteral("</font></strong></em> - <a href=\"") + brandUrl
            + QStringLiteral("\"><font color=\"#0000FF\">") + brandUrl + QStringLiteral("</font></a></font></p>")
          << QStringLiteral("<hr>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

QByteArray fileBytes(const SubmissionReportData &data, Format format)
{
    // Both formats are joined and encoded by the same function.
    return TextCodec::joinLines(format == Format::Text ? textLines(data) : htmlLines(data));
}

QString fileBaseName(const QString &title)
{
    // A title that cannot stand alone as a file name becomes "None Entered".
    if (title.isEmpty() || title == QLatin1String(".") || title == QLatin1String(".."))
        return QStringLiteral("None Entered");
    QString name;
    name.reserve(title.size());
    // Control characters and both kinds of slash become '_': "a/b\c" gives "a_b_c".
    for (const QChar c : title)
        name += (Names::isControl(c) || c == QLatin1Char('/') || c == QLatin1Char('\\')) ? QLatin1Char('_') : c;
    // Cut between characters (never inside a surrogate pair) until the name
    // fits the file system with its extension and the atomic write's suffix.
    while (name.toUtf8().size() > Names::MaxNameBytes) {
        // The loop measures the UTF-8 length again after each cut, so a name with multi-byte
        // characters loses as few characters as it needs to.
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return name;
}

QString automaticPath(const QString &baseDir, const QString &title, Format format)
{
    // e.g. title "My Site" as HTML gives <baseDir>/reports/My Site.htm.
    return QDir(baseDir).filePath(QStringLiteral("reports/") + fileBaseName(title)
                                  + (format == Format::Text ? QStringLiteral(".txt") : QStringLiteral(".htm")));
}

WriteError write(const QString &path, const SubmissionReportData &data, Format format)
{
    // When the write succeeds, the WriteError goes back as default-constructed.
    WriteError error;
    try {
        // Any std::exception from the atomic write becomes CannotWriteFile; the exception's own
        // text is not kept.
        TextCodec::writeFileAtomic(path, fileBytes(data, format));
    } catch (const std::exception &) {
        error.kind = WriteError::CannotWriteFile;
        error.path = path;
        error.text = QStringLiteral("Cannot create file ") + path;
    }
    return error;
}

WriteError writeAutomatic(const QString &baseDir, const SubmissionReportData &data, Format format)
{
    // The file name comes from the title stored in the data, not from the site record.
    const QString path = automaticPath(baseDir, data.title, format);
    const QString folder = QFileInfo(path).absolutePath();
    // An existing folder is used as it is. Otherwise mkpath creates every missing parent; its
    // failure is reported with the file's path and the same text as a failed write.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        WriteError error;
        error.kind = WriteError::CannotCreateFolder;
        error.path = path;
        error.text = QStringLiteral("Cannot create file ") + path;
        return error;
    }
    return write(path, data, format);
}

QString savedMessage(Format format)
{
    return format == Format::Text ? QStringLiteral("Your Text report has been saved")
                                  : QStringLiteral("Your HTML report has been saved");
}

QString multiSiteWarning()
{
    return QStringLiteral("If you submitted multiple websites the report will only show the last submitted site.  "
                          "To have multiple submission reports, use the auto-report feature on the options tab.");
}

bool needsMultiSiteWarning(int sitesToSubmit)
{
    // A single site needs no warning, and zero or fewer gives none either.
    return sitesToSubmit > 1;
}

SaveDialogText saveDialog(Format format)
{
    // Filters use the "description|patterns" form, and the default extension is given without its
    // dot.
    if (format == Format::Text)
        return {QStringLiteral("Save Lumaro Report as TEXT"), QStringLiteral("Text files|*.TXT"), QStringLiteral("TXT"),
                QStringLiteral("report.txt")};
    return {QStringLiteral("Save Lumaro Report as HTML"), QStringLiteral("HTML files|*.HTM;*.HTML"),
            QStringLiteral("HTM"), QStringLiteral("report.htm")};
}

}  // namespace SubmissionReport
