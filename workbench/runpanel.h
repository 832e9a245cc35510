#pragma once
// The run controls of the Submit tab: "Submit!", Cancel, Skip, Pause, and
// the panel that shows the run's progress (status, lamp, counters, gauges,
// result lists).
//
// The run itself is a SubmissionRun: "Submit!" checks what the run needs,
// hands it the sites, engines and site data of the window, and shows what it
// reports; the other buttons are forwarded to it.
#include "workbenchcontext.h"

#include "submissionrun.h"

#include <QObject>

#include <functional>

class RunPanelView;
namespace Ui {
class Form1;
}

class RunPanel : public QObject
{
    Q_OBJECT
public:
    explicit RunPanel(QObject *parent = nullptr);
    ~RunPanel() override;

    // The same two steps as a tab (see WorkbenchTab).
    void attach(Ui::Form1 *ui, const WorkbenchContext &ctx);
    void connectHandlers();

    // The automatic reports written after each site, in this order, each
    // while its Options box is ticked. An error inside one ends the run.
    struct ReportWriters
    {
        std::function<void()> html;
        std::function<void()> text;
        std::function<void()> email;
    };
    void setReportWriters(const ReportWriters &writers) { m_reports = writers; }

    // Whether a run is in progress (one at a time), from "Submit!" until the
    // run has ended and the buttons are back.
    bool isRunning() const { return m_running; }
    // Called first when the window is asked to close: during a run, cancels
    // it, closes the window once it has ended and returns false; otherwise
    // returns true.
    bool prepareClose();

    SubmissionRun *run() const { return m_run; }

signals:
    // A run starts (true) or ends (false): the lists it reads must not change.
    void runningChanged(bool running);
    // A run started with the unattended flag set has taken (cleared) it.
    void autorunTaken();

public slots:
    void BitBtn1Click();   // "Submit!": the run
    void BitBtn2Click();   // "Cancel"
    void skipbtnClick();   // "Skip"
    void pausebtnClick();  // "Pause": holds the run in the pause dialog

private:
    class Running;
    void connectRun();
    SubmissionPlan plan(int timeoutSeconds) const;
    void setRunButtons(bool running);
    void listOutcome(const SubmissionOutcome &outcome);
    void writeAutomaticReports();
    // Runs a handler of the run's signals: an error ends the run with its
    // message instead of leaving the handler.
    void answer(const std::function<void()> &body);
    WorkbenchState &state() { return *m_ctx.state; }
    const Options &options() const { return *m_ctx.options; }

    Ui::Form1 *ui = nullptr;
    WorkbenchContext m_ctx;
    ReportWriters m_reports;
    SubmissionRun *m_run = nullptr;
    RunPanelView *m_view = nullptr;
    bool m_running = false;
    bool m_closeAfterRun = false;  // the window asked to close during the run
};
