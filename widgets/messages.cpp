/*
 * Funnels information, error and question boxes into one function that either shows a plain-text
 * QMessageBox or, in recording mode, logs the box and answers from a queue. The mode, queue, log
 * and hook are one function-local static that all calls share, and clear resets all of them except
 * the mode.
 */
#include "messages.h"

#include <QApplication>
#include <QList>

namespace {

struct State
{
    bool recording = false;
    QList<QMessageBox::StandardButton> answers;
    QList<Messages::Shown> shown;
    std::function<void(const Messages::Shown &)> hook;
};

State &state()
{
    static State s;
    return s;
}

QString captionOr(const QString &caption)
{
    // An empty caption shows the application name instead.
    return caption.isEmpty() ? QApplication::applicationName() : caption;
}

// The button a box answers with when nobody presses one: Yes when offered,
// else OK when offered, else the first button it has.
QMessageBox::StandardButton defaultAnswer(QMessageBox::StandardButtons buttons)
{
    if (buttons.testFlag(QMessageBox::Yes))
        return QMessageBox::Yes;
    if (buttons.testFlag(QMessageBox::Ok))
        return QMessageBox::Ok;
    // Scans the standard button bits from the lowest up, so the lowest offered value wins.
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
        if (buttons.testFlag(QMessageBox::StandardButton(bit)))
            return QMessageBox::StandardButton(bit);
    }
    // Reached only when no standard button bit is set.
    return QMessageBox::Ok;
}

QMessageBox::StandardButton record(const Messages::Shown &box, QMessageBox::StandardButtons buttons)
{
    State &s = state();
    s.shown.append(box);
    if (s.hook) {
        // The hook may queue the answer for this very box.
        auto hook = s.hook;
        hook(box);
    }
    // A queued answer is used even when it is not among the offered buttons.
    if (!s.answers.isEmpty())
        return s.answers.takeFirst();
    return defaultAnswer(buttons);
}

QMessageBox::StandardButton ask(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text,
                                QMessageBox::StandardButtons buttons)
{
    // A box with no buttons gets an OK button.
    if (buttons == QMessageBox::NoButton)
        buttons = QMessageBox::Ok;
    const Messages::Shown box{captionOr(caption), text, icon};
    if (state().recording)
        return record(box, buttons);

    QMessageBox dlg(icon, box.caption, text, buttons, parent);
    // Texts may come from files or servers: never read as rich text.
    dlg.setTextFormat(Qt::PlainText);
    // The same choice as in recording mode, so Enter gives what an unanswered test gets.
    dlg.setDefaultButton(defaultAnswer(buttons));
    const int result = dlg.exec();
    // Prefers the standard button actually clicked; otherwise a positive exec result is taken as
    // the button, and anything else gives the default answer.
    if (QAbstractButton *clicked = dlg.clickedButton()) {
        const QMessageBox::StandardButton b = dlg.standardButton(clicked);
        if (b != QMessageBox::NoButton)
            return b;
    }
    return result > 0 ? QMessageBox::StandardButton(result) : defaultAnswer(buttons);
}

}  // namespace

namespace Messages {

void show(QWidget *parent, const QString &text, const QString &caption)
{
    ask(parent, QMessageBox::Information, caption, text, QMessageBox::Ok);
}

void error(QWidget *parent, const QString &text)
{
    ask(parent, QMessageBox::Critical, QString(), text, QMessageBox::Ok);
}

QMessageBox::StandardButton question(QWidget *parent, const QString &text, QMessageBox::StandardButtons buttons,
                                     const QString &caption)
{
    return ask(parent, QMessageBox::Question, caption, text, buttons);
}

void setRecording(bool on)
{
    state().recording = on;
}

bool isRecording()
{
    return state().recording;
}

void queueAnswer(QMessageBox::StandardButton answer)
{
    state().answers.append(answer);
}

void setOnShown(std::function<void(const Shown &)> hook)
{
    state().hook = std::move(hook);
}

QList<Shown> shown()
{
    return state().shown;
}

QStringList shownTexts()
{
    QStringList texts;
    for (const Shown &s : state().shown)
        texts.append(s.text);
    return texts;
}

void clear()
{
    State &s = state();
    s.shown.clear();
    s.answers.clear();
    s.hook = nullptr;
}

}  // namespace Messages
