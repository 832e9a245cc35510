/*
 * Writes the Ranking tab's text and HTML reports to a file the user picks. Both functions take the
 * same steps inside guarded(): propose a title, filter, suffix and name in the save dialog, stop
 * on an empty path, write the report, then confirm. An error thrown by the dialog or the write
 * leaves the body before `saved` is set and before the confirmation is shown.
 */
#include "rankreportsave.h"

#include "filechooser.h"
#include "messages.h"

namespace RankReportSave {

bool saveText(QWidget *parent, const RankReportData &data)
{
    // Set inside the lambda only after the write has returned, so it stays false on a cancel or a
    // thrown error; the caller reads it as the result.
    bool saved = false;
    guarded(parent, [&] {
        FileChooser::Request req;
        req.title = QStringLiteral("Save Lumaro Report as TEXT");
        req.filter = QStringLiteral("Text files|*.TXT");
        req.defaultSuffix = QStringLiteral("TXT");
        req.fileName = QStringLiteral("loftmark.txt");
        const QString path = FileChooser::save(parent, req);
        // An empty path means the dialog was cancelled: nothing is written and no message is
        // shown.
        if (path.isEmpty())
            return;
        writeRankTextReport(path, data);
        saved = true;
        Messages::show(parent, QStringLiteral("Your Text report has been saved"));
    });
    return saved;
}

bool saveHtml(QWidget *parent, const RankReportData &data)
{
    bool saved = false;
    guarded(parent, [&] {
        FileChooser::Request req;
        req.title = QStringLiteral("Save Loftmark Report as HTML");
        req.filter = QStringLiteral("HTML files|*.HTM;*.HTML");
        req.defaultSuffix = QStringLiteral("HTM");
        req.fileName = QStringLiteral("loftmark.htm");
        const QString path = FileChooser::save(parent, req);
        if (path.isEmpty())
            return;
        writeRankHtmlReport(path, data);
        saved = true;
        Messages::show(parent, QStringLiteral("Your HTML report has been saved"));
    });
    return saved;
}

}  // namespace RankReportSave
