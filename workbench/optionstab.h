#pragma once
// The Options tab (`TabSheet5`): its controls are bound to the program's
// Options (every change of a control reaches them at once; the proxy port once
// it has been checked), the proxy reaches both HTTP clients, and it holds the
// error log, the sound pickers, the custom e-mail message and the debug
// capture of the submission client's answers.
#include "workbenchtab.h"

struct Options;
class OptionsWindows;
class Tdebugfrm;
class Tlogview;
class QLineEdit;

class OptionsTab : public WorkbenchTab
{
    Q_OBJECT
public:
    explicit OptionsTab(QWidget *parent = nullptr);
    ~OptionsTab() override;

    void attach(Ui::Form1 *ui, const WorkbenchContext &ctx) override;
    void connectHandlers() override;

    // The controls := the Options (start-up, before connectHandlers()).
    void showOptions();
    // The Options to store at exit: those in force, with a valid port being typed.
    Options optionsToSave() const;
    // Both HTTP clients get the proxy in force.
    void applyProxy();
    // The custom e-mail message (`custmemo`), line by line.
    QStringList customMessage() const;
    void setCustomMessage(const QStringList &lines);

    // The log window opened last; none before the first "View Error Log".
    Tlogview *lastLogview() const;
    // The response window that receives the capture; none before "Debug".
    Tdebugfrm *debugWindow() const;
    // Debug mode on, and a new response window (without a parent) beside `beside`.
    void startDebugCapture(QWidget *beside);
    // Closes and deletes every log and response window.
    void closeHelperWindows();

public slots:
    void proxycheckClick();
    void proxyserverChange();
    void proxyportChange();  // on editingFinished: a port outside 1..65535 is refused
    void BitBtn4Click();     // "View Error Log"
    void BitBtn8Click();     // "Clear Error Log"
    void BitBtn12Click();    // sound after each submission
    void BitBtn15Click();    // sound after each site run (`TransparentButton2`)
    void BitBtn16Click();    // sound after completion
    void BitBtn17Click();    // sound after each failure
    // The submission client's transfer events: the capture of debug mode.
    void HTTP1StartTransfer();
    void HTTP1Transfer(qint64 bytes, const QByteArray &text);
    void HTTP1EndTransfer();

private:
    struct Binding;
    void bindControls();
    void chooseWav(QLineEdit *edit);

    OptionsWindows *m_optionsWindows = nullptr;
    bool m_checkingPort = false;
};
