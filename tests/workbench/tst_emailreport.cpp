// "Lumaro E-Mail Report": its controls, the body that is exactly what is sent,
// the checks of "Send" in order (each with its message and no connection),
// the status and bar through a send, a refused recipient, a silent server,
// Send and Close ignored while a send is under way, "Close", and the
// automatic e-mail's way through the same dialog.
#include "apperror.h"
#include "emailreport.h"
#include "help.h"
#include "mailer.h"
#include "messages.h"
#include "smtpfixture.h"
#include "ui_emailreport.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// The host name that the settings point at. Each test that sends calls smtp.route() before the
// dialog connects to this name.
const QString kServer = QString::fromLatin1(SmtpFixture::kServerName);

// A complete set of settings that passes every check; sendChecksInOrder overrides one field at a
// time.
EmailReportSettings settings()
{
    EmailReportSettings s;
    s.smtpServer = kServer;
    s.fromAddress = QStringLiteral("reports@example.com");
    s.fromName = QStringLiteral("Lumaro by Quillmark HQ");
    s.subject = QStringLiteral("Lumaro Report");
    return s;
}

// Five lines, two of them empty, ending in a 65-character rule. Tests compare the shown body and
// the mail sent against these lines to see that the empty lines survive.
const QStringList kReport{QStringLiteral("Custom line"), QString(), QString(),
                          QStringLiteral("Lumaro Site Submission Report"), QString(65, QLatin1Char('='))};

}  // namespace

class TestEmailReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls();
    void showingFillsSubjectAndBody();
    void editedBodyIsWhatIsSent();
    void sendChecksInOrder_data();
    void sendChecksInOrder();
    void statusThroughASend();
    void rejectedRecipient();
    void silentServer();
    void sendAndCloseIgnoredWhileSending();
    void closeButton();
    void automaticSend_data();
    void automaticSend();

private:
    // Checked once in initTestCase; every test that needs a mail server skips when it is false.
    bool m_haveSmtp = false;
};

void TestEmailReport::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    Messages::setRecording(true);
    m_haveSmtp = SmtpFixture::available();
}

void TestEmailReport::init()
{
    Messages::clear();
}

void TestEmailReport::cleanup()
{
    // Undoes the routing and restores the default timeouts. silentServer and
    // sendAndCloseIgnoredWhileSending shorten those timeouts, and later tests would otherwise
    // inherit them.
    SmtpFixture::unroute();
    Mailer::setDefaultTimeouts(Mailer::DefaultConnectSeconds, Mailer::DefaultReplySeconds);
}

void TestEmailReport::controls()
{
    // The dialog is constructed but never shown, so only what the constructor sets up is checked.
    Temailreport dlg(settings(), kReport);
    Ui::emailreport *ui = dlg.form();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Lumaro E-Mail Report"));
    // The '&' mnemonic markers are removed so that only the visible text is compared.
    QCOMPARE(ui->mailtol->text().remove(QLatin1Char('&')), QStringLiteral("To:"));
    QCOMPARE(ui->mailtol->buddy(), ui->mailto);
    QCOMPARE(ui->subjectl->text().remove(QLatin1Char('&')), QStringLiteral("Subject:"));
    QCOMPARE(ui->subjectl->buddy(), ui->subject);
    QCOMPARE(ui->BitBtn1->text().remove(QLatin1Char('&')), QStringLiteral("Send"));
    QCOMPARE(ui->BitBtn2->text().remove(QLatin1Char('&')), QStringLiteral("Close"));
    QVERIFY(ui->BitBtn1->isDefault());
    QVERIFY(!ui->body->accessibleName().isEmpty());
    QCOMPARE(ui->body->font().family(), QStringLiteral("Courier New"));
    QVERIFY(ui->body->font().fixedPitch());
    QCOMPARE(ui->body->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(ui->body->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(ui->ProgressBar1->minimum(), 0);
    QCOMPARE(ui->ProgressBar1->maximum(), 100);
    QVERIFY(ui->mailto->text().isEmpty());
    QVERIFY(ui->mailprog->text().isEmpty());
    // Each input control and both buttons share help context 1013.
    for (QWidget *w :
         {static_cast<QWidget *>(ui->mailto), static_cast<QWidget *>(ui->subject), static_cast<QWidget *>(ui->body),
          static_cast<QWidget *>(ui->BitBtn1), static_cast<QWidget *>(ui->BitBtn2)})
        QCOMPARE(Help::helpContext(w), 1013);
}

void TestEmailReport::showingFillsSubjectAndBody()
{
    Temailreport dlg(settings(), kReport);
    // The subject is still empty after construction; it and the body are filled only when the
    // dialog is shown.
    QVERIFY(dlg.form()->subject->text().isEmpty());
    dlg.form()->ProgressBar1->setValue(55);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.form()->subject->text(), QStringLiteral("Lumaro Report"));
    QCOMPARE(dlg.bodyLines(), kReport);
    QVERIFY(!dlg.form()->body->isReadOnly());
    // Showing the dialog also resets the bar that was set to 55 above.
    QCOMPARE(dlg.form()->ProgressBar1->value(), 0);
    dlg.BitBtn2Click();
}

void TestEmailReport::editedBodyIsWhatIsSent()
{
    if (!m_haveSmtp)
        QSKIP("python3-aiosmtpd is not installed");
    SmtpFixture smtp;
    QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));
    smtp.route();
    Temailreport dlg(settings(), kReport);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The body is replaced by three lines: "Changed", a lone ".", and "trailing" followed by two
    // spaces. The last line has no line break typed after it.
    QTest::keyClicks(dlg.form()->mailto, QStringLiteral("owner@example.org"));
    dlg.form()->body->selectAll();
    QTest::keyClicks(dlg.form()->body, QStringLiteral("Changed"));
    QTest::keyClick(dlg.form()->body, Qt::Key_Return);
    QTest::keyClicks(dlg.form()->body, QStringLiteral("."));
    QTest::keyClick(dlg.form()->body, Qt::Key_Return);
    QTest::keyClicks(dlg.form()->body, QStringLiteral("trailing  "));
    dlg.form()->subject->setText(QStringLiteral("My own subject"));
    QTest::mouseClick(dlg.form()->BitBtn1, Qt::LeftButton);

    QVERIFY(Messages::shownTexts().isEmpty());
    QVERIFY(!dlg.isVisible());
    // A successful send closes the dialog with the Accepted result.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const auto messages = smtp.messages();
    QCOMPARE(messages.size(), 1);
    // Every line arrives ending in CR LF, the last one included. The lone dot line arrives intact,
    // so it did not end the message data early, and the trailing spaces are kept.
    QCOMPARE(messages.first().value("body").toString(), QStringLiteral("Changed\r\n.\r\ntrailing  \r\n"));
    QCOMPARE(messages.first().value("subject").toString(), QStringLiteral("My own subject"));
    QCOMPARE(messages.first().value("from_name").toString(), QStringLiteral("Lumaro by Quillmark HQ"));
    QCOMPARE(messages.first().value("mail_from").toString(), QStringLiteral("reports@example.com"));
}

void TestEmailReport::sendChecksInOrder_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("fromAddress");
    QTest::addColumn<QString>("fromName");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("message");

    const QString noServer = QStringLiteral("You have not defined an SMTP Server on the Options tab of the main form.");
    const QString noTo = QStringLiteral("You must specify an E-Mail Address to mail this report to.");
    const QString badTo =
        QStringLiteral("The address to mail this report to must be one plain address of the form name@domain.");
    const QString badServer = QStringLiteral(
        "The SMTP server on the Options tab must be a plain host name, such as mail.example.com, without a port.");
    const QString badSubject = QStringLiteral("The subject must not hold line breaks or NUL characters.");
    const QString badFrom =
        QStringLiteral("The return address on the Options tab must be one plain address of the form name@domain.");
    const QString badName =
        QStringLiteral("The FROM NAME on the Options tab must not hold line breaks or NUL characters.");

    // Both the server and the recipient are missing, but only the server message appears, which
    // shows the server is checked first.
    QTest::newRow("no server, no recipient: server first") << ""
                                                           << ""
                                                           << "a@b.c"
                                                           << "Me"
                                                           << "S" << noServer;
    QTest::newRow("no recipient") << kServer << ""
                                  << "a@b.c"
                                  << "Me"
                                  << "S" << noTo;
    // The recipient must be a bare address; the "Name <address>" form is refused.
    QTest::newRow("recipient with a display name") << kServer << "Owner <o@example.org>"
                                                   << "a@b.c"
                                                   << "Me"
                                                   << "S" << badTo;
    // Any port, even the standard one, is refused in the server field.
    QTest::newRow("server with a port") << kServer + QStringLiteral(":25") << "o@example.org"
                                        << "a@b.c"
                                        << "Me"
                                        << "S" << badServer;
    QTest::newRow("bad sender address") << kServer << "o@example.org"
                                        << "a b@c.d"
                                        << "Me"
                                        << "S" << badFrom;
    QTest::newRow("sender name with a line break") << kServer << "o@example.org"
                                                   << "a@b.c"
                                                   << "Me\nYou"
                                                   << "S" << badName;
    // A line break would let the subject add a header line such as Bcc, so CR or LF in the subject
    // is refused.
    QTest::newRow("subject with CR LF and Bcc") << kServer << "o@example.org"
                                                << "a@b.c"
                                                << "Me"
                                                << "Report\r\nBcc: x@example.net" << badSubject;
}

void TestEmailReport::sendChecksInOrder()
{
    QFETCH(QString, server);
    QFETCH(QString, to);
    QFETCH(QString, fromAddress);
    QFETCH(QString, fromName);
    QFETCH(QString, subject);
    QFETCH(QString, message);
    if (!m_haveSmtp)
        QSKIP("python3-aiosmtpd is not installed");
    SmtpFixture smtp;
    QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));
    smtp.route();

    EmailReportSettings s = settings();
    s.smtpServer = server;
    s.fromAddress = fromAddress;
    s.fromName = fromName;
    s.subject = subject;
    Temailreport dlg(s, kReport);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.setRecipient(to);
    QTest::mouseClick(dlg.form()->BitBtn1, Qt::LeftButton);

    // Each failing check shows exactly one message, at Information level.
    QCOMPARE(Messages::shownTexts(), QStringList{message});
    QCOMPARE(Messages::shown().first().icon, QMessageBox::Information);
    QVERIFY(!dlg.isVisible());
    // The checks all run before any connection is made, so the server must see none. The empty
    // status label shows no stage was reached.
    QCOMPARE(smtp.connections(), 0);
    QVERIFY(dlg.form()->mailprog->text().isEmpty());
}

void TestEmailReport::statusThroughASend()
{
    if (!m_haveSmtp)
        QSKIP("python3-aiosmtpd is not installed");
    SmtpFixture smtp;
    QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));
    smtp.route();
    Temailreport dlg(settings(), kReport);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.setRecipient(QStringLiteral("owner@example.org"));

    // The label and bar as each stage arrives (read after the window handled it).
    QStringList seen;
    // Progress stages are left out, so seen holds only the named stages, each paired with the bar
    // value it set.
    connect(dlg.mailer(), &Mailer::stage, &dlg, [&](Mailer::Stage s, int) {
        if (s != Mailer::Progress)
            seen << dlg.form()->mailprog->text() + QLatin1Char('/')
                    + QString::number(dlg.form()->ProgressBar1->value());
    });
    QTest::mouseClick(dlg.form()->BitBtn1, Qt::LeftButton);
    QVERIFY(Messages::shownTexts().isEmpty());
    QCOMPARE(seen.first(), QStringLiteral("Opening Connection/20"));
    QCOMPARE(seen.at(1), QStringLiteral("Preparing Message/20"));
    QCOMPARE(seen.at(2), QStringLiteral("Sending Mail/30"));
    // The bar value at "Mail Sent" is not fixed by the test.
    QVERIFY(seen.at(3).startsWith(QLatin1String("Mail Sent/")));
    QCOMPARE(seen.at(4), QStringLiteral("Closing Connection/40"));
    QCOMPARE(seen.at(5), QStringLiteral("Connection Closed/100"));
    // Exactly these six named stages, with no error stage among them.
    QCOMPARE(seen.size(), 6);
    QCOMPARE(dlg.form()->mailprog->text(), QStringLiteral("Connection Closed"));
    QCOMPARE(dlg.form()->ProgressBar1->value(), 100);
    QVERIFY(!dlg.isVisible());
}

void TestEmailReport::rejectedRecipient()
{
    if (!m_haveSmtp)
        QSKIP("python3-aiosmtpd is not installed");
    SmtpFixture smtp;
    // The server refuses this one recipient address.
    QVERIFY2(smtp.start(SmtpFixture::Reject, {QStringLiteral("nobody@example.org")}), qPrintable(smtp.errorString()));
    smtp.route();
    Temailreport dlg(settings(), kReport);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.setRecipient(QStringLiteral("nobody@example.org"));
    QTest::mouseClick(dlg.form()->BitBtn1, Qt::LeftButton);
    QCOMPARE(dlg.form()->mailprog->text(), QStringLiteral("Address Rejected"));
    // The message text is the server's own reply to the recipient command, shown at Critical
    // level.
    QCOMPARE(Messages::shownTexts(),
             QStringList{QStringLiteral("550 5.1.1 <nobody@example.org>: Recipient address rejected")});
    QCOMPARE(Messages::shown().first().icon, QMessageBox::Critical);
    // Nothing is stored by the server, and the dialog still closes after the failure.
    QCOMPARE(smtp.messages().size(), 0);
    QVERIFY(!dlg.isVisible());
}

void TestEmailReport::silentServer()
{
    if (!m_haveSmtp)
        QSKIP("python3-aiosmtpd is not installed");
    SmtpFixture smtp;
    QVERIFY2(smtp.start(SmtpFixture::Hang), qPrintable(smtp.errorString()));
    smtp.route();
    // Two seconds to connect and one second per reply, so the hanging server makes the send fail
    // quickly; cleanup() restores the defaults.
    Mailer::setDefaultTimeouts(2, 1);
    Temailreport dlg(settings(), kReport);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.setRecipient(QStringLiteral("owner@example.org"));
    QTest::mouseClick(dlg.form()->BitBtn1, Qt::LeftButton);
    QCOMPARE(dlg.form()->mailprog->text(), QStringLiteral("Error Sending Mail"));
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::shown().first().icon, QMessageBox::Critical);
    // Only the message's presence is fixed, because its text comes from the timeout.
    QVERIFY(!Messages::shownTexts().first().isEmpty());
    QVERIFY(!dlg.isVisible());
}

void TestEmailReport::sendAndCloseIgnoredWhileSending()
{
    if (!m_haveSmtp)
        QSKIP("python3-aiosmtpd is not installed");
    SmtpFixture smtp;
    QVERIFY2(smtp.start(SmtpFixture::Hang), qPrintable(smtp.errorString()));
    smtp.route();
    Mailer::setDefaultTimeouts(2, 1);
    Temailreport dlg(settings(), kReport);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.setRecipient(QStringLiteral("owner@example.org"));

    bool stillOpen = false;
    bool wasSending = false;
    QStringList bodyMeanwhile;
    connect(dlg.mailer(), &Mailer::stage, &dlg, [&](Mailer::Stage s, int) {
        // Runs only once the Opening stage arrives, while the send is under way.
        if (s != Mailer::Opening)
            return;
        wasSending = dlg.isSending();
        dlg.BitBtn2Click();  // Close
        dlg.BitBtn1Click();  // Send again
        // Escape would normally reject a QDialog.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        dlg.close();  // the close box
        stillOpen = dlg.isVisible();
        // The body must not be cleared either, as Close does when it is honoured.
        bodyMeanwhile = dlg.bodyLines();
    });
    QTest::mouseClick(dlg.form()->BitBtn1, Qt::LeftButton);
    QVERIFY(wasSending);
    QVERIFY(stillOpen);
    QCOMPARE(bodyMeanwhile, kReport);
    // A single connection shows that the second Send opened no new one.
    QCOMPARE(smtp.connections(), 1);
    QCOMPARE(Messages::shown().size(), 1);  // the one failed send
    QVERIFY(!dlg.isSending());
    QVERIFY(!dlg.isVisible());
    // The dialog ends with Accepted even though the send failed, since the ignored Close set no
    // Rejected result.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

void TestEmailReport::closeButton()
{
    Temailreport dlg(settings(), kReport);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.form()->ProgressBar1->setValue(40);
    // Close rejects the dialog, empties the body and resets the bar that was set to 40 above.
    QTest::mouseClick(dlg.form()->BitBtn2, Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(dlg.bodyLines().isEmpty());
    QCOMPARE(dlg.form()->ProgressBar1->value(), 0);
    QVERIFY(Messages::shownTexts().isEmpty());
}

void TestEmailReport::automaticSend_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("shown");   // a message box, when one is expected
    QTest::addColumn<QString>("thrown");  // the error thrown, when one is expected
    QTest::addColumn<int>("messages");    // mails the server took

    // An address with mixed case passes the checks and reaches the server unchanged.
    QTest::newRow("sent") << int(SmtpFixture::Accept) << "None@Entered"
                          << ""
                          << "" << 1;
    // On the automatic path, a failed check still shows its message and throws nothing.
    QTest::newRow("empty recipient: message, no error") << int(SmtpFixture::Accept) << ""
                                                        << "You must specify an E-Mail Address to mail this report to."
                                                        << "" << 0;
    QTest::newRow("recipient refused by the checks: message, no error")
        << int(SmtpFixture::Accept) << "a@b.c, d@e.f"
        << "The address to mail this report to must be one plain address of the form name@domain."
        << "" << 0;
    // A refusal by the server is thrown as an AppError carrying the server's reply, where the
    // shown dialog in rejectedRecipient put it in a message box instead.
    QTest::newRow("recipient rejected by the server: error")
        << int(SmtpFixture::Reject) << "owner@example.org"
        << ""
        << "550 5.1.1 <owner@example.org>: Recipient address rejected" << 0;
}

void TestEmailReport::automaticSend()
{
    QFETCH(int, mode);
    QFETCH(QString, to);
    QFETCH(QString, shown);
    QFETCH(QString, thrown);
    QFETCH(int, messages);
    if (!m_haveSmtp)
        QSKIP("python3-aiosmtpd is not installed");
    SmtpFixture smtp;
    QVERIFY2(smtp.start(SmtpFixture::Mode(mode), {QStringLiteral("owner@example.org")}),
             qPrintable(smtp.errorString()));
    smtp.route();

    Temailreport dlg(settings(), kReport);  // never shown
    // Fills the subject and body that show() would otherwise fill, because this dialog is never
    // shown.
    dlg.loaddata();
    dlg.setRecipient(to);
    QString error;
    try {
        dlg.sendAutomatically();
    } catch (const AppError &e) {
        error = e.message();
    }
    QCOMPARE(error, thrown);
    QCOMPARE(Messages::shownTexts(), shown.isEmpty() ? QStringList{} : QStringList{shown});
    QCOMPARE(smtp.messages().size(), messages);
    if (messages) {
        // The sent body is the report lines, each ending in CR LF, with both empty lines kept.
        QCOMPARE(smtp.messages().first().value("body").toString(),
                 QStringLiteral("Custom line\r\n\r\n\r\nLumaro Site Submission Report\r\n")
                     + QString(65, QLatin1Char('=')) + QStringLiteral("\r\n"));
        QCOMPARE(smtp.messages().first().value("subject").toString(), QStringLiteral("Lumaro Report"));
        // The recipient's case is kept exactly as given.
        QCOMPARE(smtp.messages().first().value("to").toString(), QStringLiteral("None@Entered"));
    }
    // The automatic path never makes the dialog visible, whether it succeeds or fails.
    QVERIFY(!dlg.isVisible());
}

QTEST_MAIN(TestEmailReport)
#include "tst_emailreport.moc"
