/*
 * Runs the report e-mail dialog. The constructor loads the form, sets a monospace body font and
 * help topics, creates a Mailer owned by the dialog, connects the buttons, and centres the window.
 * Each show runs loaddata() under guarded(), which refills the subject and body from the settings
 * and report lines. send() checks the server and recipient, builds a MailMessage from the edited
 * fields, and disables both buttons while the Mailer works. The Mailer's stage signal drives the
 * status label and the progress bar through showStage(). The Send, Close and close-box paths all
 * test m_sending first.
 */
#include "emailreport.h"
#include "ui_emailreport.h"

#include "apperror.h"
#include "help.h"
#include "mailer.h"
#include "memolines.h"
#include "messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr int kHelpContext = 1013;

}  // namespace

Temailreport::Temailreport(const EmailReportSettings &settings, const QStringList &reportLines, QWidget *parent)
    : QDialog(parent), ui(new Ui::emailreport), m_settings(settings), m_reportLines(reportLines)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("emailreport"));

    // "Courier New", or the nearest fixed-pitch face the system has.
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    ui->body->setFont(mono);

    // Every control of the dialog shares the single help topic kHelpContext.
    for (QWidget *w :
         {static_cast<QWidget *>(ui->mailto), static_cast<QWidget *>(ui->subject), static_cast<QWidget *>(ui->body),
          static_cast<QWidget *>(ui->BitBtn1), static_cast<QWidget *>(ui->BitBtn2)})
        Help::setHelpContext(w, kHelpContext);

    m_mailer = new Mailer(this);
    // The lambda turns the Mailer::Stage value into an int for showStage(), which casts it back
    // before asking MailReport for the view.
    connect(m_mailer, &Mailer::stage, this, [this](Mailer::Stage s, int value) { showStage(int(s), value); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, &Temailreport::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &Temailreport::BitBtn2Click);

    // The dialog is centred on the parent's screen, or on the primary screen when there is no
    // parent; if no screen is found, it stays where Qt puts it.
    if (QScreen *scr = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(scr->availableGeometry().center() - rect().center());
}

Temailreport::~Temailreport()
{
    delete ui;
}

void Temailreport::showModal(QWidget *parent, const EmailReportSettings &settings, const QStringList &reportLines)
{
    // The dialog is a stack object: exec() blocks until it closes, and returning destroys it
    // together with its child Mailer.
    Temailreport dialog(settings, reportLines, parent);
    dialog.exec();
}

void Temailreport::showEvent(QShowEvent *event)
{
    // The base handler runs first; loaddata() then replaces any edits left from an earlier
    // showing.
    QDialog::showEvent(event);
    FormShow();
}

void Temailreport::FormShow()
{
    guarded(this, [&] { loaddata(); });
}

void Temailreport::loaddata()
{
    ui->body->setReadOnly(false);
    ui->body->clear();
    ui->ProgressBar1->setValue(0);
    ui->subject->setText(m_settings.subject);
    // The lines are joined with newlines, so an empty report gives an empty body and bodyLines()
    // returns none.
    ui->body->setPlainText(m_reportLines.join(QLatin1Char('\n')));
}

void Temailreport::setRecipient(const QString &address)
{
    ui->mailto->setText(address);
}

QStringList Temailreport::bodyLines() const
{
    return MemoLines::get(ui->body);
}

MailError Temailreport::send()
{
    // The event loop keeps running during a send, so a second call can arrive before the first one
    // returns; m_sending turns that call away.
    if (m_sending)
        return MailError::make(MailError::Busy, QStringLiteral("A mail is being sent already."));
    // The recipient is read from the form, so setRecipient() or the user's edit decides it; a
    // failed check returns before the form changes.
    const MailError missing = MailReport::sendingCheck(m_settings.smtpServer, ui->mailto->text());
    if (missing.failed())
        return missing;

    MailMessage message;
    message.to = ui->mailto->text();
    message.subject = ui->subject->text();
    message.bodyLines = bodyLines();
    message.fromAddress = m_settings.fromAddress;
    message.fromName = m_settings.fromName;
    // The message is checked in its MailText::limited form; a refusal returns with the progress
    // bar and buttons untouched.
    const MailError refused = MailText::check(m_settings.smtpServer, MailText::limited(message));
    if (refused.failed())
        return refused;

    // From this point the Mailer's stage signals move the bar onward from the pre-send mark.
    ui->ProgressBar1->setValue(MailReport::ProgressBeforeSend);
    m_sending = true;
    ui->BitBtn1->setEnabled(false);
    ui->BitBtn2->setEnabled(false);
    const MailError result = m_mailer->send(m_settings.smtpServer, message);
    m_sending = false;
    ui->BitBtn1->setEnabled(true);
    ui->BitBtn2->setEnabled(true);
    return result;
}

void Temailreport::sendAutomatically()
{
    const MailError result = send();
    // A refusal means nothing was sent, so it is only shown; a failed send is raised for the
    // automatic run to handle.
    if (result.refused())
        Messages::show(this, result.text);
    else if (result.failed())
        throw AppError(result.text);
}

void Temailreport::showStage(int stage, int value)
{
    const MailReport::StageView view = MailReport::stageView(Mailer::Stage(stage), value);
    // A null status or a negative progress leaves that part as it is, so each stage can update the
    // label and the bar separately.
    if (!view.status.isNull())
        ui->mailprog->setText(view.status);
    if (view.progress >= 0)
        ui->ProgressBar1->setValue(view.progress);
    if (view.beep)
        QApplication::beep();
}

void Temailreport::BitBtn1Click()
{
    if (m_sending)
        return;
    guarded(this, [&] {
        const MailError result = send();
        if (result.refused())
            Messages::show(this, result.text);
        else if (result.failed())
            Messages::error(this, result.text);
    });
    // Like a button with a modal result: the dialog closes whatever happened.
    QDialog::accept();
}

void Temailreport::BitBtn2Click()
{
    if (m_sending)
        return;
    // The body and the bar are cleared before closing; loaddata() fills them again on the next
    // show.
    ui->body->clear();
    ui->ProgressBar1->setValue(0);
    QDialog::reject();
}

void Temailreport::reject()
{
    // Escape and the close box: nothing while a send is under way.
    if (m_sending)
        return;
    QDialog::reject();
}

void Temailreport::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open while m_sending is set.
    if (m_sending) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
