#pragma once
// What the Submit tab's status panel shows during a submission run: the
// status line, the lamp, the two labels, both gauges and the LED counters.
// The run keeps one of these and sends the whole of it whenever it changes,
// so a window may draw every state it gets or only the latest one.
#include <QString>

enum class RunStatus {
    None,        // empty (a run has started)
    Attempting,  // "Attempting to Post Site", blinking
    Posted,      // "Posted Site", steady
    TimedOut,    // "Site Timed Out", blinking
    Skipped,     // "Site Skipped", blinking
    Failed,      // "Site Failed", blinking
    Paused,      // "Paused"
    Cancelled,   // "Cancelled", steady
    Complete,    // "Complete"
};

enum class LampColour { Green, Red, Orange };

struct SubmissionPanel
{
    RunStatus status = RunStatus::None;
    bool statusBlinking = false;
    bool lampOn = false;
    LampColour lampColour = LampColour::Green;
    QString site;            // "Submitting Site:"
    QString engine;          // "Current Engine:"
    int gaugeMaximum = 1;    // both gauges (never below 1)
    int completedGauge = 0;  // "Engines Completed:" gauge, within 0..gaugeMaximum
    int remainingGauge = 0;  // "Engines Remaining:" gauge, within 0..gaugeMaximum
    int completedCount = 0;  // "Engines Completed:" counter
    int remainingCount = 0;  // "Engines Remaining:" counter
    int toDo = 0;            // engines left in the engines-to-do list
    // The counters of the two result lists. They change only when an entry
    // is added, so at the start of a site they still show the last site's.
    int successCount = 0;
    int failureCount = 0;

    // Shows a status: its text, and its blinking where the status sets one
    // (None, Paused and Complete leave the blinking as it was).
    void show(RunStatus s);

    static QString statusText(RunStatus s);
    // The lamp's colours as 0xRRGGBB.
    static unsigned lampRgb(LampColour c);
    static unsigned lampOffRgb();
    // The labels' text once a run has completed or been cancelled.
    static QString periods();

    bool operator==(const SubmissionPanel &o) const;
    bool operator!=(const SubmissionPanel &o) const { return !(*this == o); }
};
