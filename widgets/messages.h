#pragma once
// Every message box of the programs goes through here. Tests switch on the
// recording mode: nothing is shown, each box is recorded, and the answer is
// taken from a queue (OK / the default button when the queue is empty). Every
// recorded box takes the next queued answer, information and error boxes too.
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace Messages {
struct Shown
{
    QString caption;
    QString text;
    QMessageBox::Icon icon;
};

// Information box with an OK button; caption defaults to the application name.
void show(QWidget *parent, const QString &text, const QString &caption = QString());
// The error box of the class library (exceptions ended a handler).
void error(QWidget *parent, const QString &text);
// A question; returns the button pressed. Unanswered while recording: Yes when
// offered, else OK when offered, else the first standard button (lowest value).
QMessageBox::StandardButton question(QWidget *parent, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                     const QString &caption = QString());

// Test hooks.
void setRecording(bool on);
bool isRecording();
void queueAnswer(QMessageBox::StandardButton answer);
// Called when a box is recorded (after it is stored, before its answer is taken
// from the queue), e.g. to press a button meanwhile or to queue its answer.
void setOnShown(std::function<void(const Shown &)> hook);
QList<Shown> shown();
QStringList shownTexts();
void clear();  // forgets the boxes shown, the queued answers and the hook
}  // namespace Messages

// Runs a handler body: an exception ends it and is shown in the error box.
template <typename F> void guarded(QWidget *parent, F &&body);
#include "guard_impl.h"
