#pragma once
// The rank reports: what the Ranking tab shows after a check, written as a
// text report, as an HTML page, or as the body lines of the rank e-mail.
#include "rankengines.h"

#include <QString>
#include <QStringList>

#include <array>

struct RankReportData
{
    struct Engine
    {
        bool chosen = false;  // ticked: the engine has a line in the report
        int position = 0;     // 1.. = position; 0 or less = not found
    };

    QString site;    // as typed
    QString phrase;  // as the check left it
    QString depth;   // the depth field's text as typed
    std::array<Engine, kRankEngineCount> engines{};
    QString brandName;
    QString brandUrl;
    QString date;  // short date
    QString time;  // long time

    Engine &engine(RankEngine e) { return engines.at(size_t(e)); }
    const Engine &engine(RankEngine e) const { return engines.at(size_t(e)); }
    // Date and time of now, from the clock helper.
    void stampNow();
};

// File: the text report. Mail: the lines of the rank e-mail from its title
// line to its closing rule (title " Website Ranking Report", no rule above
// it, "Using Keywords       : "); the e-mail adds its own lines around them.
enum class RankTextLayout { File, Mail };

// The text report's lines, without line ends.
QStringList rankTextReportLines(const RankReportData &data, RankTextLayout layout = RankTextLayout::File);
// The same, each line followed by CR LF.
QString rankTextReport(const RankReportData &data, RankTextLayout layout = RankTextLayout::File);
// The HTML report, each line followed by CR LF; every value is escaped.
QString rankHtmlReport(const RankReportData &data);

// Write the report whole and atomically (an old file stays as it was when the
// write fails); throw AppError::cannotCreate.
void writeRankTextReport(const QString &path, const RankReportData &data);
void writeRankHtmlReport(const QString &path, const RankReportData &data);
