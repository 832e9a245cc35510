#pragma once
// "Lumaro E-Mail Report": one report e-mail. It gets the Options tab's mail
// settings and the report's lines; showing it fills the subject and the body
// memo, which the user may edit: the memo is exactly what is sent. "Send"
// checks, sends through the Mailer (off the GUI thread, the window keeps
// repainting) and closes; "Close" clears the body and closes. While a send is
// under way, Send, Close and the window's close box do nothing.
//
// The automatic e-mail of a run uses the same dialog unshown: loaddata(),
// setRecipient(), sendAutomatically().
#include "mailreport.h"

#include <QDialog>
#include <QStringList>

class Mailer;

namespace Ui {
class emailreport;
}

class Temailreport : public QDialog
{
    Q_OBJECT
public:
    Temailreport(const EmailReportSettings &settings, const QStringList &reportLines, QWidget *parent = nullptr);
    ~Temailreport() override;

    // A report opened by hand: the dialog shown modally, then freed.
    static void showModal(QWidget *parent, const EmailReportSettings &settings, const QStringList &reportLines);

    Ui::emailreport *form() const { return ui; }
    Mailer *mailer() const { return m_mailer; }
    bool isSending() const { return m_sending; }

    // Makes the body editable and fills it with the report, sets the progress
    // bar to 0 and the subject from the settings.
    void loaddata();
    void setRecipient(const QString &address);
    // The memo's lines (none when it is empty).
    QStringList bodyLines() const;

    // The steps of "Send": the checks, then the message filled and sent.
    // Returns why nothing was sent (refused()) or why the send failed; shows
    // nothing.
    MailError send();
    // The automatic e-mail: a refused check shows its message and returns; a
    // failed send throws its error (ending the run that called it).
    void sendAutomatically();

public slots:
    void BitBtn1Click();  // "Send"
    void BitBtn2Click();  // "Close"
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void showStage(int stage, int value);

    Ui::emailreport *ui;
    EmailReportSettings m_settings;
    QStringList m_reportLines;
    Mailer *m_mailer = nullptr;
    bool m_sending = false;
};
