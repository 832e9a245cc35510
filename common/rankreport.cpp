/*
 * Builds the rank reports from a RankReportData: text lines in the file or mail layout, those
 * lines joined with CR LF, and an HTML page, and writes either report to a file through TextCodec.
 * Both forms walk the engines in the check's order and give a line or row only to a ticked engine,
 * showing its position or a not-found text when the position is 0 or less. Names come from
 * kReportEngines, indexed by the engine's enum value like the data's engines array, so both must
 * keep the enum's order.
 */
#include "rankreport.h"

#include "clock.h"
#include "textcodec.h"

namespace {

// Names of one engine per report form. The text report uses textName and notFound; the HTML report
// uses htmlName with a fixed "Not Found". Yahoo's asterisks point to the footnote under the text
// table.
struct ReportEngine
{
    const char *textName;  // padded to 22 characters in the text report
    const char *notFound;  // what follows the label when the site was not found
    const char *htmlName;
};

// In the check's order.
const std::array<ReportEngine, kRankEngineCount> kReportEngines = {{
    {"Infoseek", "Not Found", "InfoSeek"},
    {"Yahoo*", "Not Found*", "Yahoo*"},
    {"Alta Vista", "Not Found", "Alta Vista"},
    {"AOL NetFind", "Not Found", "AOL Net Find"},
    {"Lycos", "Not Found", "Lycos"},
    {"Excite", "Not Found", "Excite"},
    {"HotBot", "Not Found", "Hot Bot"},
    {"Webcrawler", "Not Found", "Web Crawler"},
}};

// Both rules are 65 characters wide.
const QString kEqualsRule = QString(65, QLatin1Char('='));
const QString kHyphenRule = QString(65, QLatin1Char('-'));

QString crlfJoined(const QStringList &lines)
{
    // Every line, the last included, gets CR LF; an empty list gives an empty string.
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

QString esc(const QString &value)
{
    // toHtmlEscaped covers &, <, > and the double quote; the apostrophe is replaced as well, so a
    // value can stand inside either kind of quoted attribute.
    QString out = value.toHtmlEscaped();
    out.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return out;
}

const char *const kTableAttributes =
    " bordercolor=\"#000080\" bordercolorlight=\"#0000FF\" bordercolordark=\"#000080\" cellspacing=\"0\">";

// The label is written unescaped, so it must be literal HTML; only the Date row passes emphasised.
QString labelCell(const QString &label, bool emphasised = false)
{
    const QString text = emphasised ? QStringLiteral("<em>") + label + QStringLiteral("</em>") : label;
    return QStringLiteral("<td width=\"138\" bgcolor=\"#400080\"><font face=\"Arial\" color=\"#FFFFFF\">") + text
        + QStringLiteral("</font></td>");
}

QString valueCell(const QString &value)
{
    // The value is escaped, since it carries typed text such as the site and the phrase.
    return QStringLiteral("<td colspan=\"2\" width=\"375\" bgcolor=\"#400080\"><font face=\"Arial\" color=\"#FFFF80\">")
        + esc(value) + QStringLiteral("</font></td>");
}

}  // namespace

void RankReportData::stampNow()
{
    // One reading of the clock serves both fields, so date and time belong to the same instant
    // even across midnight.
    const QDateTime when = Clock::now();
    date = Clock::shortDate(when);
    time = Clock::longTime(when);
}

QStringList rankTextReportLines(const RankReportData &data, RankTextLayout layout)
{
    QStringList lines;
    if (layout == RankTextLayout::File) {
        lines << kEqualsRule << data.brandName + QStringLiteral(" Site Ranking Report") << kEqualsRule;
    } else {
        lines << data.brandName + QStringLiteral(" Website Ranking Report") << kEqualsRule;
    }
    // Each label is padded to 21 characters before ": ", so in both layouts the values start in
    // the same column.
    lines << QStringLiteral("Date                 : ") + data.date
          << QStringLiteral("Time                 : ") + data.time << kEqualsRule
          << QStringLiteral("Website Searched For : ") + data.site
          << (layout == RankTextLayout::File ? QStringLiteral("Using Keywords:      : ")
                                             : QStringLiteral("Using Keywords       : "))
            + data.phrase
          << QStringLiteral("Searched in top      : ") + data.depth + QStringLiteral(" Results") << kEqualsRule
          << QStringLiteral("Results:") << kHyphenRule << QStringLiteral("Engine                Position")
          << kHyphenRule;
    // The index i is an engine's position both in the data and in kReportEngines. Unticked engines
    // give no line, so with none ticked the table is empty between its rules.
    for (int i = 0; i < kRankEngineCount; ++i) {
        const RankReportData::Engine &engine = data.engines.at(size_t(i));
        if (!engine.chosen)
            continue;
        const ReportEngine &names = kReportEngines.at(size_t(i));
        // Padding to 22 puts the position under the "Position" heading, which follows "Engine" and
        // 16 blanks; leftJustified does not cut a longer name.
        const QString label = QString::fromLatin1(names.textName).leftJustified(22, QLatin1Char(' '));
        // A position of 0 or less shows the engine's not-found text, and Yahoo's carries an
        // asterisk for the footnote.
        lines << label + (engine.position > 0 ? QString::number(engine.position) : QString::fromLatin1(names.notFound));
    }
    // The blank line and the Yahoo footnote are written whether or not Yahoo was ticked.
    lines << QString() << kHyphenRule << QStringLiteral("* Yahoo defaults to Alta Vista for some searches.  For this")
          << QStringLiteral("reason, if your entry is not found in Yahoo, the true Yahoo")
          << QStringLiteral("search results may be found in the Alta Vista search results.") << kEqualsRule;
    return lines;
}

QString rankTextReport(const RankReportData &data, RankTextLayout layout)
{
    return crlfJoined(rankTextReportLines(data, layout));
}

QString rankHtmlReport(const RankReportData &data)
{
    // The brand is escaped once and reused in the title, the banner and the footer.
    const QString brand = esc(data.brandName);
    QStringList l;
    l << QStringLiteral("<html>") << QStringLiteral("<head>")
      << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">")
      << QStringLiteral("<title>") + brand + QStringLiteral(" Ranking Report</title>") << QStringLiteral("</head>")
      << QStringLiteral("<body bgcolor=\"#000000\">") << QStringLiteral("<div align=\"center\"><center>");

    // Banner.
    l << QStringLiteral("<p align=\"center\"><big><em><strong><font face=\"Arial\" size=\"+3\">"
                        "<font color=\"#0000FF\">- </font><font color=\"#FF0000\">")
            + brand + QStringLiteral("</font><font color=\"#0000FF\"> -</font><br>")
      << QStringLiteral("</font></strong></em></big><strong><font face=\"Arial\" color=\"#FFFFFF\">"
                        "r&nbsp; a&nbsp; n&nbsp; k&nbsp; i&nbsp; n&nbsp; g&nbsp;&nbsp;&nbsp;&nbsp; "
                        "r&nbsp; e&nbsp; p&nbsp; o&nbsp; r&nbsp; t</font></strong></p>");

    // The query.
    l << QStringLiteral("<table border=\"4\" width=\"521\"") + QLatin1String(kTableAttributes);
    l << QStringLiteral("<tr>") << labelCell(QStringLiteral("Date:"), true) << valueCell(data.date)
      << QStringLiteral("</tr>");
    l << QStringLiteral("<tr>") << labelCell(QStringLiteral("Time:")) << valueCell(data.time)
      << QStringLiteral("</tr>");
    l << QStringLiteral("<tr>") << labelCell(QStringLiteral("Website searched for:")) << valueCell(data.site)
      << QStringLiteral("</tr>");
    l << QStringLiteral("<tr>") << labelCell(QStringLiteral("using keywords:")) << valueCell(data.phrase)
      << QStringLiteral("</tr>");
    // The depth row splits its value area into two cells: the escaped depth and a fixed "results".
    l << QStringLiteral("<tr>") << labelCell(QStringLiteral("Looked in top"))
      << QStringLiteral("<td width=\"143\" bgcolor=\"#400080\"><font face=\"Arial\" color=\"#FFFF80\">")
            + esc(data.depth) + QStringLiteral("</font></td>")
      << QStringLiteral(
             "<td width=\"228\" bgcolor=\"#400080\"><font face=\"Arial\" color=\"#FFFFFF\">results</font></td>")
      << QStringLiteral("</tr>") << QStringLiteral("</table>");

    // The results.
    l << QStringLiteral("<p align=\"center\"><strong><font face=\"Arial\" color=\"#FFFFFF\">"
                        "r&nbsp; e&nbsp; s&nbsp; u&nbsp; l&nbsp; t&nbsp; s&nbsp; :</font></strong></p>");
    l << QStringLiteral("<div align=\"center\"><center>")
      << QStringLiteral("<table border=\"4\" width=\"522\"") + QLatin1String(kTableAttributes) << QStringLiteral("<tr>")
      << QStringLiteral("<td width=\"212\" bgcolor=\"#000000\"><strong><font face=\"Arial\" color=\"#FFFF00\">"
                        "Engine</font></strong></td>")
      << QStringLiteral("<td width=\"235\" bgcolor=\"#000000\"><strong><font face=\"Arial\" color=\"#FFFF00\">"
                        "Position</font></strong></td>")
      << QStringLiteral("</tr>");
    for (int i = 0; i < kRankEngineCount; ++i) {
        const RankReportData::Engine &engine = data.engines.at(size_t(i));
        if (!engine.chosen)
            continue;
        // Every engine, Yahoo included, gets a plain "Not Found" here. The position needs no
        // escaping, as it is a number or that fixed text.
        const QString position = engine.position > 0 ? QString::number(engine.position) : QStringLiteral("Not Found");
        l << QStringLiteral("<tr>")
          << QStringLiteral("<td width=\"212\" bgcolor=\"#400080\"><font face=\"Arial\" color=\"#FFFFFF\">")
                + QLatin1String(kReportEngines.at(size_t(i)).htmlName) + QStringLiteral("</font></td>")
          << QStringLiteral("<td width=\"235\" bgcolor=\"#400080\"><font face=\"Arial\" color=\"#FFFF80\">") + position
                + QStringLiteral("</font></td>")
          << QStringLiteral("</tr>");
    }
    l << QStringLiteral("</table>") << QStringLiteral("</center></div>");

    // Unlike the text report, the Yahoo note appears only when Yahoo was ticked.
    if (data.engine(RankEngine::Yahoo).chosen)
        l << QStringLiteral("<p align=\"center\"><font face=\"Arial\" color=\"#FFFFFF\" size=\"-1\">"
                            "*Yahoo uses Alta Vista for some searches.<br>")
          << QStringLiteral("If your site was not found in Yahoo, the actual Yahoo result might be the same as Alta "
                            "Vista.</font></p>");

    // Footer.
    const QString url = esc(data.brandUrl);
    // The escaped URL serves both as the link's target and as its visible text.
    l << QStringLiteral("<p align=\"center\"><font face=\"Arial\" color=\"#FFFFFF\" size=\"-1\">Report Generated "
                        "<small>by </small><em><strong><font color=\"#FF0000\">")
            + brand + QStringLiteral("</font></strong></em> - <font color=\"#FFFF00\"><a href=\"") + url
            + QStringLiteral("\">") + url + QStringLiteral("</a></font></font></p>")
      << QStringLiteral("<p align=\"center\"><font face=\"Arial\" color=\"#FFFF00\" size=\"-1\">&nbsp;</font></p>")
      << QStringLiteral("</center></div>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    return crlfJoined(l);
}

void writeRankTextReport(const QString &path, const RankReportData &data)
{
    // This writer always uses the File layout; it never writes the Mail layout.
    TextCodec::writeFileAtomic(path, TextCodec::encode(rankTextReport(data)));
}

void writeRankHtmlReport(const QString &path, const RankReportData &data)
{
    TextCodec::writeFileAtomic(path, TextCodec::encode(rankHtmlReport(data)));
}
