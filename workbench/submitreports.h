#pragma once
// The submission reports of the Submit tab: "Text" and "HTML" (a file chosen
// in the save dialog), "E-Mail" (the e-mail report window), and the automatic
// reports the run writes after each site (reports/<title>.htm and .txt, and
// the e-mail to the site's own address). Owned by the Submit tab; everything
// is read from the window when a report is written.
#include "submissionreport.h"
#include "workbenchcontext.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace Ui {
class Form1;
}

class SubmitReports : public QObject
{
    Q_OBJECT
public:
    explicit SubmitReports(QObject *parent = nullptr);

    // The same two steps as a tab (see WorkbenchTab).
    void attach(Ui::Form1 *ui, const WorkbenchContext &ctx);
    void connectHandlers();
    // Where the custom message of the e-mail reports is read (the Options tab).
    void setCustomMessage(std::function<QStringList()> source) { m_customMessage = std::move(source); }

    // The report as it would be written now.
    SubmissionReportData reportData() const;

    // The writers of the run (and of the buttons): with `autoreport` set, the
    // automatic file, where a failure is shown and the run goes on; otherwise
    // the file chosen last, where a failure ends the handler.
    void savehtm();
    void savetext();
    // The automatic e-mail: with a setting missing, the red notice on the tab
    // and nothing sent; a failed send throws (ending the run).
    void sendmail();

public slots:
    void BitBtn13Click();  // "Text"
    void BitBtn14Click();  // "HTML"
    void BitBtn3Click();   // "E-Mail"

private:
    void chooseAndSave(SubmissionReport::Format format);
    void save(SubmissionReport::Format format);
    WorkbenchState &state() const { return *m_ctx.state; }

    Ui::Form1 *ui = nullptr;
    WorkbenchContext m_ctx;
    std::function<QStringList()> m_customMessage;
    QString m_chosenPath;  // the file the save dialog returned last
};
