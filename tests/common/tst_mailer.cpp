// The mailer against a real SMTP server (aiosmtpd on loopback, reached through
// the connect-to seam): the envelope, the decoded headers and body, the stages
// of a send, a refused recipient, a server that never answers, the cuts and
// the checks that keep a mail from being sent at all.
#include "mailer.h"
#include "smtpfixture.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {

// The fixture's server name. After route(), connections to this name reach the local test server.
const QString kServer = QString::fromLatin1(SmtpFixture::kServerName);

// A message every test starts from, changing at most the field it is about.
MailMessage message()
{
    MailMessage m;
    m.fromAddress = QStringLiteral("reports@example.com");
    m.fromName = QStringLiteral("Lumaro by Quillmark HQ");
    m.to = QStringLiteral("owner@example.org");
    m.subject = QStringLiteral("Lumaro Report");
    m.bodyLines = QStringList{QStringLiteral("Hello"), QStringLiteral("World")};
    return m;
}

// By default this leaves out Progress signals, whose number depends on the body size, so stage
// sequences can be compared exactly. The stage is each signal's first argument.
QList<Mailer::Stage> stagesOf(const QSignalSpy &spy, bool withProgress = false)
{
    QList<Mailer::Stage> list;
    for (const QList<QVariant> &args : spy) {
        const auto s = args.at(0).value<Mailer::Stage>();
        if (withProgress || s != Mailer::Progress)
            list << s;
    }
    return list;
}

}  // namespace

class TestMailer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void envelopeAndHeaders();
    void bodyArrivesIntact_data();
    void bodyArrivesIntact();
    void stagesOfASend();
    void nonAsciiHeaders();
    void longFieldsAreCut();
    void rejectedRecipient();
    void silentServerTimesOut();
    void noServerListening();
    void refusedValuesSendNothing_data();
    void refusedValuesSendNothing();
    void proxyVariablesIgnored();
    void secondSendWhileBusy();
    void destroyedWhileSending();

private:
    SmtpFixture *m_smtp = nullptr;
};

void TestMailer::initTestCase()
{
    // Skipping in initTestCase skips every test in this class.
    if (!SmtpFixture::available())
        QSKIP("python3-aiosmtpd is not installed (scripts/deps.sh installs it)");
}

void TestMailer::cleanup()
{
    // cleanup runs after each test. It removes the routing and restores the static default
    // timeouts, which silentServerTimesOut and secondSendWhileBusy lower to 2 and 1 seconds; later
    // mailers would otherwise start with them.
    SmtpFixture::unroute();
    Mailer::setDefaultTimeouts(Mailer::DefaultConnectSeconds, Mailer::DefaultReplySeconds);
}

void TestMailer::envelopeAndHeaders()
{
    SmtpFixture smtp;
    QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));
    smtp.route();
    Mailer mailer;
    // send blocks until the exchange ends and returns the outcome.
    const MailError result = mailer.send(kServer, message());
    QVERIFY2(!result.failed(), qPrintable(result.text));

    QCOMPARE(smtp.connections(), 1);
    // The envelope is checked through the MAIL and RCPT events the server logged, apart from the
    // headers parsed below.
    const auto mails = smtp.eventsOf(QStringLiteral("mail"));
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails.first().value("address").toString(), QStringLiteral("reports@example.com"));
    const auto rcpts = smtp.eventsOf(QStringLiteral("rcpt"));
    QCOMPARE(rcpts.size(), 1);
    QCOMPARE(rcpts.first().value("address").toString(), QStringLiteral("owner@example.org"));

    const auto messages = smtp.messages();
    QCOMPARE(messages.size(), 1);
    const QJsonObject m = messages.first();
    QCOMPARE(m.value("rcpt_tos").toArray(), QJsonArray{QStringLiteral("owner@example.org")});
    QCOMPARE(m.value("subject").toString(), QStringLiteral("Lumaro Report"));
    QCOMPARE(m.value("from_name").toString(), QStringLiteral("Lumaro by Quillmark HQ"));
    QCOMPARE(m.value("from_address").toString(), QStringLiteral("reports@example.com"));
    QCOMPARE(m.value("to").toString(), QStringLiteral("owner@example.org"));
    QCOMPARE(m.value("content_type").toString(), QStringLiteral("text/plain"));
    QCOMPARE(m.value("charset").toString(), QStringLiteral("utf-8"));
    QCOMPARE(m.value("transfer_encoding").toString(), QStringLiteral("quoted-printable"));
    QVERIFY(!m.value("date").toString().isEmpty());
    // The Message-ID must end in the sender address's domain.
    QVERIFY(m.value("message_id").toString().endsWith(QLatin1String("@example.com>")));
    // No Bcc, Cc or return-receipt headers.
    QStringList names;
    for (const QJsonValue &v : m.value("header_names").toArray())
        names << v.toString().toLower();
    // Both the set and the order of header names are fixed.
    QCOMPARE(names,
             (QStringList{"date", "message-id", "from", "to", "subject", "mime-version", "content-type",
                          "content-transfer-encoding"}));
}

void TestMailer::bodyArrivesIntact_data()
{
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("plain") << QStringList{"Hello", "World"};
    // A line that is a lone full stop, or that starts with one, must survive SMTP dot-stuffing in
    // both directions.
    QTest::newRow("a line of one full stop") << QStringList{"before", ".", "after"};
    QTest::newRow("full stops at line starts") << QStringList{"..", ".x", ". "};
    // A 2,000-character line exceeds the 998-byte line limit on the wire, so it only arrives whole
    // if soft line breaks are undone on receipt.
    QTest::newRow("a 2,000-character line") << QStringList{QString(2000, QLatin1Char('y')), "end"};
    QString mixed;
    for (int i = 0; i < 2000; ++i)
        mixed += QChar(i % 4 == 0 ? u'.' : i % 4 == 1 ? u'=' : i % 4 == 2 ? u' ' : u'\x00FC');
    QTest::newRow("a 2,000-character line of specials") << QStringList{mixed};
    // Trailing blanks must be encoded so that they are not lost in transit.
    QTest::newRow("trailing blanks kept") << QStringList{"Keywords             : a b c               ", "   "};
    QTest::newRow("empty lines") << QStringList{"", "", "x", ""};
    QTest::newRow("non-ASCII") << QStringList{QString::fromUtf8("Grüße aus Köln"), QString::fromUtf8("日本語")};
    // Lines starting with "From" must arrive without a '>' added.
    QTest::newRow("From at a line start") << QStringList{"From here on", ">From"};
    // An empty list gives an empty body.
    QTest::newRow("no lines") << QStringList{};
}

void TestMailer::bodyArrivesIntact()
{
    QFETCH(QStringList, lines);
    SmtpFixture smtp;
    QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));
    smtp.route();
    MailMessage m = message();
    m.bodyLines = lines;
    Mailer mailer;
    const MailError result = mailer.send(kServer, m);
    QVERIFY2(!result.failed(), qPrintable(result.text));
    const auto messages = smtp.messages();
    QCOMPARE(messages.size(), 1);

    QString expected;
    for (const QString &l : lines)
        expected += l + QStringLiteral("\r\n");
    QCOMPARE(messages.first().value("body").toString(), expected);

    // Every line of the message on the wire ends in CR LF, within 998 bytes.
    const QByteArray raw = QByteArray::fromBase64(messages.first().value("raw").toString().toLatin1());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) == '\n')
            QVERIFY2(i > 0 && raw.at(i - 1) == '\r', "a bare LF");
    }
    // 999 is the 998-byte limit plus the '\r' that splitting on '\n' leaves on each line.
    for (const QByteArray &line : raw.split('\n'))
        QVERIFY(line.size() <= 999);
}

void TestMailer::stagesOfASend()
{
    SmtpFixture smtp;
    QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));
    smtp.route();
    Mailer mailer;
    QSignalSpy stages(&mailer, &Mailer::stage);
    QSignalSpy finished(&mailer, &Mailer::finished);
    MailMessage m = message();
    // 200 lines of 70 characters, about 14 KB with line ends, so the send emits progress.
    m.bodyLines = QStringList(200, QString(70, QLatin1Char('z')));
    QVERIFY(!mailer.send(kServer, m).failed());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(stagesOf(stages),
             (QList<Mailer::Stage>{Mailer::Opening, Mailer::Preparing, Mailer::Sending, Mailer::MailSent,
                                   Mailer::Closing, Mailer::Closed}));
    // Progress values rise to 100 between "Sending" and "Mail Sent".
    const QList<Mailer::Stage> all = stagesOf(stages, true);
    int last = -1;
    int progressCount = 0;
    // all keeps every signal, so its indexes line up with the spy's, and each Progress value is
    // the signal's second argument.
    for (int i = 0; i < stages.size(); ++i) {
        if (all.at(i) != Mailer::Progress)
            continue;
        ++progressCount;
        const int value = stages.at(i).at(1).toInt();
        QVERIFY(value > last);
        last = value;
        // Progress comes only after Sending and before MailSent. It rises strictly and ends at
        // exactly 100.
        QVERIFY(all.indexOf(Mailer::Sending) < i);
        QVERIFY(i < all.indexOf(Mailer::MailSent));
    }
    QVERIFY(progressCount >= 1);
    QCOMPARE(last, 100);
    QVERIFY(!mailer.isBusy());
}

void TestMailer::nonAsciiHeaders()
{
    SmtpFixture smtp;
    QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));
    smtp.route();
    MailMessage m = message();
    // Sixty é characters make the subject too long for a single encoded word. The server decodes
    // it back and it must match exactly.
    m.subject = QString::fromUtf8("Bericht für Müller – ") + QString(60, QChar(0x00E9));
    // The quotes and the comma must be quoted or encoded in the display name and come back
    // unchanged after decoding.
    m.fromName = QString::fromUtf8("Jörg \"der Prüfer\", Köln");
    Mailer mailer;
    QVERIFY(!mailer.send(kServer, m).failed());
    const auto messages = smtp.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().value("subject").toString(), m.subject);
    QCOMPARE(messages.first().value("from_name").toString(), m.fromName);
}

void TestMailer::longFieldsAreCut()
{
    SmtpFixture smtp;
    QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));
    smtp.route();
    MailMessage m = message();
    QString subject;
    // Letters cycle through the alphabet so the comparison shows which 255 characters were kept:
    // the first ones.
    for (int i = 0; i < 300; ++i)
        subject += QChar(u'a' + i % 26);
    m.subject = subject;
    m.fromName = QString(300, QLatin1Char('N'));
    Mailer mailer;
    QVERIFY(!mailer.send(kServer, m).failed());
    const auto messages = smtp.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().value("subject").toString(), subject.left(255));
    QCOMPARE(messages.first().value("from_name").toString(), QString(255, QLatin1Char('N')));
}

void TestMailer::rejectedRecipient()
{
    SmtpFixture smtp;
    // In Reject mode the server refuses RCPT for the listed address.
    QVERIFY2(smtp.start(SmtpFixture::Reject, {QStringLiteral("owner@example.org")}), qPrintable(smtp.errorString()));
    smtp.route();
    Mailer mailer;
    QSignalSpy stages(&mailer, &Mailer::stage);
    const MailError result = mailer.send(kServer, message());
    QCOMPARE(result.kind, MailError::Rejected);
    // The server's reply line is returned as the error text, as received.
    QCOMPARE(result.text, QStringLiteral("550 5.1.1 <owner@example.org>: Recipient address rejected"));
    QVERIFY(stagesOf(stages).contains(Mailer::AddressRejected));
    // A refused recipient ends the send without the closing stages.
    QVERIFY(!stagesOf(stages).contains(Mailer::MailSent));
    QVERIFY(!stagesOf(stages).contains(Mailer::Closing));
    QVERIFY(!stagesOf(stages).contains(Mailer::Closed));
    QCOMPARE(smtp.eventsOf(QStringLiteral("rcpt")).size(), 1);
    // The server saw exactly one RCPT and received no message.
    QCOMPARE(smtp.messages().size(), 0);
}

void TestMailer::silentServerTimesOut()
{
    SmtpFixture smtp;
    // In Hang mode the server accepts the connection but never replies.
    QVERIFY2(smtp.start(SmtpFixture::Hang), qPrintable(smtp.errorString()));
    smtp.route();
    // The mailer constructed next takes these defaults: 2 seconds to connect and 1 second for each
    // reply.
    Mailer::setDefaultTimeouts(2, 1);
    Mailer mailer;
    QCOMPARE(mailer.connectTimeout(), 2);
    QCOMPARE(mailer.replyTimeout(), 1);
    QSignalSpy stages(&mailer, &Mailer::stage);
    const MailError result = mailer.send(kServer, message());
    QCOMPARE(result.kind, MailError::Timeout);
    QVERIFY(!result.text.isEmpty());
    // The stages go from Opening straight to Error, and the single connection shows the mailer did
    // not retry.
    QCOMPARE(stagesOf(stages), (QList<Mailer::Stage>{Mailer::Opening, Mailer::Error}));
    QCOMPARE(smtp.connections(), 1);
}

void TestMailer::noServerListening()
{
    // A port that was free a moment ago: nothing listens there.
    quint16 port;
    {
        QTcpServer probe;
        // Port 0 lets the system pick a free port. Closing the probe at the end of the block
        // leaves nothing listening there.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    // Sends connections for the server name on port 25 to the now-closed loopback port, so the
    // connection is refused.
    Mailer::setConnectTo(QStringLiteral("%1:25:127.0.0.1:%2").arg(kServer).arg(port));
    Mailer mailer;
    QSignalSpy stages(&mailer, &Mailer::stage);
    const MailError result = mailer.send(kServer, message());
    QCOMPARE(result.kind, MailError::Connect);
    QVERIFY(!result.text.isEmpty());
    QCOMPARE(stagesOf(stages), (QList<Mailer::Stage>{Mailer::Opening, Mailer::Error}));
}

void TestMailer::refusedValuesSendNothing_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // The expected kind is held as an int and compared as an int.
    QTest::addColumn<int>("kind");

    // A CR LF in the subject would start a new header, so the subject is refused.
    QTest::newRow("subject with CR LF and Bcc") << kServer << "subject"
                                                << "Report\r\nBcc: victim@example.net" << int(MailError::BadSubject);
    // Here the line feed lies past character 255. The subject is cut before it is checked, so the
    // send succeeds.
    QTest::newRow("subject with LF beyond the cut")
        << kServer << "subject" << QString(300, QLatin1Char('s')) + QStringLiteral("\nBcc: x@y.z")
        << int(MailError::None);
    // A recipient carrying CR LF and a second RCPT command, or a comma-joined second address, is
    // refused.
    QTest::newRow("recipient with a second RCPT")
        << kServer << "to"
        << "a@example.com>\r\nRCPT TO:<b@example.com" << int(MailError::BadRecipient);
    QTest::newRow("two recipients") << kServer << "to"
                                    << "a@example.com,b@example.com" << int(MailError::BadRecipient);
    QTest::newRow("sender name with LF") << kServer << "fromName"
                                         << "Me\nBcc: x@example.net" << int(MailError::BadFromName);
    QTest::newRow("sender address with name") << kServer << "fromAddress"
                                              << "Me <me@example.com>" << int(MailError::BadFromAddress);
    // For the server rows the field is empty, so the message stays unchanged and only the server
    // name is at fault.
    QTest::newRow("server with a port") << kServer + QStringLiteral(":2525") << ""
                                        << "" << int(MailError::BadServer);
    QTest::newRow("server with a path") << kServer + QStringLiteral("/x") << ""
                                        << "" << int(MailError::BadServer);
}

void TestMailer::refusedValuesSendNothing()
{
    QFETCH(QString, server);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, kind);
    SmtpFixture smtp;
    QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));
    smtp.route();
    MailMessage m = message();
    if (field == QLatin1String("subject"))
        m.subject = value;
    else if (field == QLatin1String("to"))
        m.to = value;
    else if (field == QLatin1String("fromName"))
        m.fromName = value;
    else if (field == QLatin1String("fromAddress"))
        m.fromAddress = value;
    Mailer mailer;
    QSignalSpy stages(&mailer, &Mailer::stage);
    const MailError result = mailer.send(server, m);
    QCOMPARE(int(result.kind), kind);
    if (kind == MailError::None) {
        // What lies beyond the 255th character is cut away, never sent.
        QCOMPARE(smtp.messages().size(), 1);
        QCOMPARE(smtp.messages().first().value("subject").toString(), QString(255, QLatin1Char('s')));
        // The cut-subject case returns here because a mail was sent.
        return;
    }
    // No stage signal and no connection: refused values are caught before the mailer connects.
    QVERIFY(stages.isEmpty());
    QCOMPARE(smtp.connections(), 0);
}

void TestMailer::proxyVariablesIgnored()
{
    SmtpFixture smtp;
    QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));
    smtp.route();
    // Each variable names a proxy on a loopback port where nothing is expected to answer, so the
    // send only succeeds if the mailer ignores them.
    const QByteArray dead = "socks5://127.0.0.1:9";
    const char *names[] = {"ALL_PROXY", "all_proxy", "smtp_proxy", "SMTP_PROXY"};
    for (const char *name : names)
        qputenv(name, dead);
    Mailer mailer;
    const MailError result = mailer.send(kServer, message());
    // The variables are unset before the checks, so a failing check does not leave them set for
    // later tests.
    for (const char *name : names)
        qunsetenv(name);
    QVERIFY2(!result.failed(), qPrintable(result.text));
    QCOMPARE(smtp.messages().size(), 1);
}

void TestMailer::secondSendWhileBusy()
{
    SmtpFixture smtp;
    QVERIFY2(smtp.start(SmtpFixture::Hang), qPrintable(smtp.errorString()));
    smtp.route();
    Mailer::setDefaultTimeouts(2, 1);
    Mailer mailer;
    QSignalSpy finished(&mailer, &Mailer::finished);
    // start returns at once with the send still running, unlike send.
    QVERIFY(!mailer.start(kServer, message()).failed());
    QVERIFY(mailer.isBusy());
    // A second start while busy is refused and opens no second connection.
    QCOMPARE(mailer.start(kServer, message()).kind, MailError::Busy);
    // The hanging server lets the 1-second reply timeout end the send. Twenty seconds is only an
    // upper bound on the wait.
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QVERIFY(!mailer.isBusy());
    QCOMPARE(smtp.connections(), 1);
}

void TestMailer::destroyedWhileSending()
{
    SmtpFixture smtp;
    QVERIFY2(smtp.start(SmtpFixture::Hang), qPrintable(smtp.errorString()));
    smtp.route();
    // Created on the heap so it can be deleted while the send is still running.
    auto *mailer = new Mailer;
    QVERIFY(!mailer->start(kServer, message()).failed());
    // Waits until the server has the connection, so the delete lands mid-send rather than before
    // the send begins.
    QTRY_COMPARE(smtp.connections(), 1);
    // There are no checks after this: the test passes if the delete returns.
    delete mailer;  // aborts the send and waits for it
}

// As with the keyword page tests, this runs without a GUI, and the moc include serves the Q_OBJECT
// class declared in this file.
QTEST_GUILESS_MAIN(TestMailer)
#include "tst_mailer.moc"
