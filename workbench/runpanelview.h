#pragma once
// Draws a submission run's status panel on the Submit tab: the status line,
// the lamp, the site and engine labels, both gauges and the LED counters.
//
// The run reports its panel after every step; the view keeps the latest and
// draws it when the event loop is about to wait, so the steps between two
// waits cost one update of the controls. flush() draws at once what is still
// waiting: the window calls it before it shows a message, fills a result list
// or writes a report, so that these see the panel of the same moment.
#include "submissionpanel.h"

#include <QObject>

namespace Ui {
class Form1;
}

class RunPanelView : public QObject
{
    Q_OBJECT
public:
    RunPanelView(Ui::Form1 *ui, QObject *parent);

    // The latest state; drawn before the event loop next waits.
    void show(const SubmissionPanel &panel);
    // Draws the waiting state now (nothing when none waits).
    void flush();

private:
    void draw();

    Ui::Form1 *ui;
    SubmissionPanel m_panel;
    bool m_pending = false;
};
