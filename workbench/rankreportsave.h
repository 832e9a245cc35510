#pragma once
// "TEXT Report" and "HTML Report" of the Ranking tab: the save dialog, the
// whole write, and the message that tells the report has been saved.
#include "rankreport.h"

class QWidget;

namespace RankReportSave {
// Each asks for the file (title, filter and proposed name of its report) and
// writes the report there. A cancelled dialog writes nothing and shows
// nothing; a failed write shows the error, keeps any old file and shows no
// "saved" message. True when the report was written.
bool saveText(QWidget *parent, const RankReportData &data);
bool saveHtml(QWidget *parent, const RankReportData &data);
}  // namespace RankReportSave
