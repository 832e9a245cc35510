// E-mail report rules: the checks before a report is opened, sent or mailed
// automatically, the submission body and the status shown for each stage.
#include "mailreport.h"
#include "options.h"
#include "testfiles.h"

#include <QTest>

namespace {

// LUMARO_SOURCE_DIR is a string literal set at build time and joined to the path, so golden files
// are read from the source tree and not from the build directory.
QString golden(const QString &name)
{
    return QStringLiteral(LUMARO_SOURCE_DIR "/tests/common/golden/") + name;
}

// Turns CR LF text into the list of lines that MailReport::submissionBody returns.
QStringList lines(const QByteArray &crlfText)
{
    QStringList out = QString::fromUtf8(crlfText).split(QStringLiteral("\r\n"));
    // A final CR LF would leave one empty entry at the end, so it is removed to match a body
    // without a trailing empty line.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

}  // namespace

class TestMailReport : public QObject
{
    Q_OBJECT

private slots:
    void settingsFromOptions();
    void openingCheck_data();
    void openingCheck();
    void sendingCheck_data();
    void sendingCheck();
    void autoMailReady_data();
    void autoMailReady();
    void submissionBody_data();
    void submissionBody();
    void stageView_data();
    void stageView();
};

// Checks how MailReport::settingsFrom maps option names: emailAddr becomes fromAddress and
// emailFrom becomes fromName.
void TestMailReport::settingsFromOptions()
{
    Options o;
    o.smtpServer = QStringLiteral("mail.example.com");
    o.emailAddr = QStringLiteral("me@example.com");
    o.emailFrom = QStringLiteral("Me");
    o.emailSubject = QStringLiteral("Subject");
    const EmailReportSettings s = MailReport::settingsFrom(o);
    QCOMPARE(s.smtpServer, QStringLiteral("mail.example.com"));
    QCOMPARE(s.fromAddress, QStringLiteral("me@example.com"));
    QCOMPARE(s.fromName, QStringLiteral("Me"));
    QCOMPARE(s.subject, QStringLiteral("Subject"));
}

// Rows for MailReport::openingCheck: server, then sender name, then return address, with the first
// empty one reported.
void TestMailReport::openingCheck_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    const QString noServer =
        QStringLiteral("You must specify an SMTP server on the options tab before you can use EMAIL reports");
    const QString noName =
        QStringLiteral("You must specify a FROM NAME on the options tab before you can use EMAIL reports");
    const QString noAddress =
        QStringLiteral("You must specify a return address on the options tab before you can use EMAIL reports");

    QTest::newRow("all set") << "mail"
                             << "Me"
                             << "me@x.y" << int(MailError::None) << "";
    // Only emptiness is tested, so a single blank counts as a value here.
    QTest::newRow("blanks count as set") << " "
                                         << " "
                                         << " " << int(MailError::None) << "";
    QTest::newRow("nothing set: server first") << ""
                                               << ""
                                               << "" << int(MailError::NoServer) << noServer;
    QTest::newRow("no name, no address: name") << "mail"
                                               << ""
                                               << "" << int(MailError::NoFromName) << noName;
    QTest::newRow("no address") << "mail"
                                << "Me"
                                << "" << int(MailError::NoFromAddress) << noAddress;
    QTest::newRow("no server only") << ""
                                    << "Me"
                                    << "me@x.y" << int(MailError::NoServer) << noServer;
}

void TestMailReport::openingCheck()
{
    QFETCH(QString, server);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(int, kind);
    QFETCH(QString, text);
    // The subject is left empty on purpose.
    EmailReportSettings s;
    s.smtpServer = server;
    s.fromName = name;
    s.fromAddress = address;
    // The subject is not needed to open a report by hand.
    const MailError e = MailReport::openingCheck(s);
    QCOMPARE(int(e.kind), kind);
    QCOMPARE(e.text, text);
}

// MailReport::sendingCheck reports a missing server before a missing recipient. No checks of
// address form are made here.
void TestMailReport::sendingCheck_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    const QString noServer = QStringLiteral("You have not defined an SMTP Server on the Options tab of the main form.");
    const QString noTo = QStringLiteral("You must specify an E-Mail Address to mail this report to.");
    QTest::newRow("both") << "mail"
                          << "a@b.c" << int(MailError::None) << "";
    QTest::newRow("neither: server first") << ""
                                           << "" << int(MailError::NoServer) << noServer;
    QTest::newRow("no recipient") << "mail"
                                  << "" << int(MailError::NoRecipient) << noTo;
}

void TestMailReport::sendingCheck()
{
    QFETCH(QString, server);
    QFETCH(QString, to);
    QFETCH(int, kind);
    QFETCH(QString, text);
    const MailError e = MailReport::sendingCheck(server, to);
    QCOMPARE(int(e.kind), kind);
    QCOMPARE(e.text, text);
}

// Auto-mail is ready only when all four settings are non-empty. Like openingCheck, a blank counts
// as filled.
void TestMailReport::autoMailReady_data()
{
    QTest::addColumn<QStringList>("settings");  // server, address, name, subject
    QTest::addColumn<bool>("ready");

    QTest::newRow("all four") << QStringList{"m", "a@b.c", "Me", "S"} << true;
    QTest::newRow("no server") << QStringList{"", "a@b.c", "Me", "S"} << false;
    QTest::newRow("no address") << QStringList{"m", "", "Me", "S"} << false;
    QTest::newRow("no name") << QStringList{"m", "a@b.c", "", "S"} << false;
    QTest::newRow("no subject") << QStringList{"m", "a@b.c", "Me", ""} << false;
    QTest::newRow("blank subject counts") << QStringList{"m", "a@b.c", "Me", " "} << true;
}

void TestMailReport::autoMailReady()
{
    QFETCH(QStringList, settings);
    QFETCH(bool, ready);
    EmailReportSettings s;
    s.smtpServer = settings.at(0);
    s.fromAddress = settings.at(1);
    s.fromName = settings.at(2);
    s.subject = settings.at(3);
    QCOMPARE(MailReport::autoMailReady(s), ready);
    // The not-ready text is fixed and does not depend on which setting is missing.
    QCOMPARE(MailReport::autoMailNotReadyText(), QStringLiteral("Cannot Auto-Mail - Settings not filled in"));
}

// Needed so that QTest::addColumn and QFETCH can carry SubmissionReportData values.
Q_DECLARE_METATYPE(SubmissionReportData)

void TestMailReport::submissionBody_data()
{
    QTest::addColumn<QStringList>("custom");
    QTest::addColumn<SubmissionReportData>("data");
    QTest::addColumn<QString>("file");

    // A full run with every field set. The trailing blanks in the description and category are
    // kept, so the golden file shows how the body treats them.
    SubmissionReportData full;
    full.date = QStringLiteral("2/3/01");
    full.runStarted = QStringLiteral("1:05:09 PM");
    full.runCompleted = QStringLiteral("1:07:10 PM");
    full.description = QStringLiteral("A site about boats. Second line. ");
    full.succeeded = QStringList{QStringLiteral("AltaVista"), QStringLiteral("Excite")};
    full.failed =
        QStringList{QStringLiteral("Skipped: HotBot"), QStringLiteral("Timed Out: Lycos"), QStringLiteral("Yahoo")};
    full.url = QStringLiteral("http://www.example.com/");
    full.title = QStringLiteral("Boats");
    full.category = QStringLiteral("SELECT A CATEGORY ");
    full.keywords = QStringList{QStringLiteral("boats"), QStringLiteral("sails"), QStringLiteral("oars")};
    full.brandName = QStringLiteral("Lumaro");
    full.brandUrl = QStringLiteral("http://www.quillmark.invalid/home.htm");

    // Only the date and brand fields are set, which covers empty lists and an empty custom
    // message.
    SubmissionReportData empty;
    empty.date = QStringLiteral("14.12.26");
    empty.brandName = QStringLiteral("Acme");
    empty.brandUrl = QStringLiteral("https://acme.invalid/");

    QTest::newRow("custom message, full run")
        << QStringList{QStringLiteral("Hello from the team."), QStringLiteral("Second line of the message.")} << full
        << "mail_submission_full.txt";
    QTest::newRow("no custom message, empty lists") << QStringList{} << empty << "mail_submission_empty.txt";
}

// Compares the generated body with a golden file under tests/common/golden, line by line.
void TestMailReport::submissionBody()
{
    QFETCH(QStringList, custom);
    QFETCH(SubmissionReportData, data);
    QFETCH(QString, file);
    const QByteArray expected = readBytes(golden(file));
    // The golden file must read back as something other than the "<missing>" marker before its
    // lines are compared.
    QVERIFY(expected != "<missing>");
    // The comparison uses lines with their CR LF endings removed, so a change in line content
    // shows up as a QStringList difference.
    QCOMPARE(MailReport::submissionBody(custom, data), lines(expected));
}

// Each Mailer stage maps to the status text, progress value and beep that the view shows. A null
// status or a progress of -1 means the view leaves that item unchanged.
void TestMailReport::stageView_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("status");  // null: unchanged
    QTest::addColumn<int>("progress");    // -1: unchanged
    QTest::addColumn<bool>("beep");

    QTest::newRow("open") << int(Mailer::Opening) << 0 << "Opening Connection" << 20 << false;
    QTest::newRow("prepare") << int(Mailer::Preparing) << 0 << "Preparing Message" << -1 << false;
    QTest::newRow("sending") << int(Mailer::Sending) << 0 << "Sending Mail" << 30 << false;
    // Only the Progress stage uses the value it is given, passing 57 straight through as progress
    // with no status text.
    QTest::newRow("progress") << int(Mailer::Progress) << 57 << QString() << 57 << false;
    QTest::newRow("mail sent") << int(Mailer::MailSent) << 0 << "Mail Sent" << -1 << false;
    QTest::newRow("closing") << int(Mailer::Closing) << 0 << "Closing Connection" << 40 << false;
    // Closed is the only stage that beeps, and it sets progress to 100.
    QTest::newRow("closed") << int(Mailer::Closed) << 0 << "Connection Closed" << 100 << true;
    QTest::newRow("error") << int(Mailer::Error) << 0 << "Error Sending Mail" << -1 << false;
    QTest::newRow("rejected") << int(Mailer::AddressRejected) << 0 << "Address Rejected" << -1 << false;
}

void TestMailReport::stageView()
{
    QFETCH(int, stage);
    QFETCH(int, value);
    QFETCH(QString, status);
    QFETCH(int, progress);
    QFETCH(bool, beep);
    const MailReport::StageView v = MailReport::stageView(Mailer::Stage(stage), value);
    // QString compares null and empty as equal, so this separate check tells "leave unchanged"
    // (null) apart from an empty status.
    QCOMPARE(v.status.isNull(), status.isNull());
    QCOMPARE(v.status, status);
    QCOMPARE(v.progress, progress);
    QCOMPARE(v.beep, beep);
}

QTEST_GUILESS_MAIN(TestMailReport)
#include "tst_mailreport.moc"
