#pragma once
// The run controls of the Submit tab: "Submit!", Cancel, Skip, Pause, and
// the panel that shows the run's progress (status, lamp, counters, gauges,
// result lists). For now it holds the run itself: every site of Sites to
// Submit goes to every engine of Engines to Submit, one request at a time,
// inside the handler of "Submit!".
#include "workbenchcontext.h"

#include <QObject>

#include <functional>

class QTimer;
namespace Ui {
class Form1;
}

class RunPanel : public QObject
{
    Q_OBJECT
public:
    explicit RunPanel(QObject *parent = nullptr);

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

    // Whether a run is in progress (one at a time).
    bool isRunning() const { return m_running; }
    // Called first when the window is asked to close: during a run, cancels
    // it, closes the window once it has ended and returns false; otherwise
    // returns true.
    bool prepareClose();

    QTimer *Timer1 = nullptr;  // per-request time-out (single-shot, idle between requests)

signals:
    // A run starts (true) or ends (false): the lists it reads must not change.
    void runningChanged(bool running);
    // A run started with the unattended flag set has taken (cleared) it.
    void autorunTaken();

public slots:
    void BitBtn1Click();              // "Submit!": the run
    void BitBtn2Click();              // "Cancel"
    void skipbtnClick();              // "Skip"
    void pausebtnClick();             // "Pause": holds the run in the pause dialog
    void Timer1Timer();               // ends an overdue request
    void beingsubmittedlMouseMove();  // the label's tool tip repeats its text
    void deleteindex();               // removes the first entry of `ListBox3`

private:
    class Run;                // one run's steps
    class RunLock;            // running state and button states of one run
    void interruptRequest();  // aborts the request, if one runs
    void writeReport(const std::function<void()> &writer);
    WorkbenchState &state() { return *m_ctx.state; }
    const Options &options() const { return *m_ctx.options; }

    Ui::Form1 *ui = nullptr;
    WorkbenchContext m_ctx;
    ReportWriters m_reports;
    bool m_running = false;
    bool m_closeAfterRun = false;  // the window asked to close during the run
    bool m_interrupted = false;    // this request was aborted by Cancel, Skip, time-out or close
};
