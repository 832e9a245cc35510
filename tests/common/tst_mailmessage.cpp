// The report e-mail's text: the 255-character cuts, the checks of addresses,
// host names, subject and sender name, RFC 2047 header words, the
// quoted-printable body and the composed message.
#include "mailmessage.h"

#include <QTest>
#include <QTimeZone>

namespace {

// Returns a message that passes every check in MailText::check with a plain host, so each data row
// can overwrite one field and the reported error belongs to that field alone.
MailMessage goodMessage()
{
    MailMessage m;
    m.fromAddress = QStringLiteral("reports@example.com");
    m.fromName = QStringLiteral("Lumaro by Quillmark HQ");
    m.to = QStringLiteral("owner@example.org");
    m.subject = QStringLiteral("Lumaro Report");
    m.bodyLines = QStringList{QStringLiteral("Hello")};
    return m;
}

}  // namespace

class TestMailMessage : public QObject
{
    Q_OBJECT

private slots:
    void cutToLimit_data();
    void cutToLimit();
    void plainAddress_data();
    void plainAddress();
    void plainHost_data();
    void plainHost();
    void checks_data();
    void checks();
    void checkOrder();
    void headerText_data();
    void headerText();
    void fromHeader_data();
    void fromHeader();
    void quotedPrintable_data();
    void quotedPrintable();
    void longLinesStayWithin76();
    void compose();
    void messageIdUsesSenderDomain();
};

// Cases for MailText::cutToLimit. The limit is 255 characters, counted by Unicode code point and
// not by UTF-16 unit, and text at or under the limit comes back unchanged.
void TestMailMessage::cutToLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("short") << "abc"
                           << "abc";
    QTest::newRow("255 kept") << QString(255, QLatin1Char('a')) << QString(255, QLatin1Char('a'));
    QTest::newRow("300 cut") << QString(300, QLatin1Char('a')) << QString(255, QLatin1Char('a'));
    // One character outside the basic plane, two UTF-16 units long, so a cut made by unit count
    // would give different results from one made by code point.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QString astral;
    for (int i = 0; i < 256; ++i)
        astral += smile;
    QString astral255;
    for (int i = 0; i < 255; ++i)
        astral255 += smile;
    // 256 such characters are 512 UTF-16 units. The expected 255 characters (510 units) show that
    // each surrogate pair counts as one character.
    QTest::newRow("characters outside the basic plane count once") << astral << astral255;
    // 254 letters and the astral character make exactly 255 code points (256 units), so only the
    // trailing 'b' is cut and the pair is never split in half.
    QTest::newRow("254 then one astral") << QString(254, QLatin1Char('a')) + smile + QStringLiteral("b")
                                         << QString(254, QLatin1Char('a')) + smile;
}

void TestMailMessage::cutToLimit()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(MailText::cutToLimit(text), expected);
}

// Rows for MailText::isPlainAddress: exactly one '@', non-empty dot-separated ASCII parts, no
// blanks, controls, quotes, brackets, display names or lists, and a local part of at most 64
// characters.
void TestMailMessage::plainAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("plain");

    QTest::newRow("simple") << "owner@example.com" << true;
    // A single-label domain with upper-case letters still counts as plain.
    QTest::newRow("placeholder") << "None@Entered" << true;
    QTest::newRow("dots and plus") << "first.last+tag@mail.example.co.uk" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no at") << "owner.example.com" << false;
    QTest::newRow("two ats") << "a@b@example.com" << false;
    QTest::newRow("empty local") << "@example.com" << false;
    QTest::newRow("empty domain") << "owner@" << false;
    QTest::newRow("display name") << "Owner <owner@example.com>" << false;
    QTest::newRow("angle brackets") << "<owner@example.com>" << false;
    QTest::newRow("two addresses") << "a@example.com,b@example.com" << false;
    QTest::newRow("blank") << "own er@example.com" << false;
    QTest::newRow("trailing blank") << "owner@example.com " << false;
    // A CR LF inside the address would start a new SMTP command line, so any line break or NUL
    // makes the address not plain.
    QTest::newRow("CR LF") << "owner@example.com\r\nRCPT TO:<x@y.z>" << false;
    QTest::newRow("LF") << "owner@example.com\nx" << false;
    QTest::newRow("NUL") << QString(QStringLiteral("owner@example.com") + QChar(0) + QStringLiteral("x")) << false;
    QTest::newRow("double dot") << "a..b@example.com" << false;
    QTest::newRow("leading dot") << ".a@example.com" << false;
    QTest::newRow("domain double dot") << "a@example..com" << false;
    QTest::newRow("domain literal") << "a@[127.0.0.1]" << false;
    QTest::newRow("quoted local") << "\"a b\"@example.com" << false;
    QTest::newRow("non-ASCII") << QString::fromUtf8("jörg@example.com") << false;
    QTest::newRow("label starting with hyphen") << "a@-example.com" << false;
    // 65 is one past the 64-character limit on the local part.
    QTest::newRow("local part of 65") << QString(65, QLatin1Char('a')) + QStringLiteral("@example.com") << false;
}

void TestMailMessage::plainAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, plain);
    QCOMPARE(MailText::isPlainAddress(address), plain);
}

// Rows for MailText::isPlainHost: a name, an IPv4 address or a bracketed IPv6 address, with no
// port, path, user, scheme, blank or control character.
void TestMailMessage::plainHost_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("plain");

    QTest::newRow("name") << "mail.example.com" << true;
    QTest::newRow("single label") << "localhost" << true;
    QTest::newRow("IPv4") << "127.0.0.1" << true;
    QTest::newRow("IPv6 in brackets") << "[::1]" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("port") << "mail.example.com:25" << false;
    QTest::newRow("path") << "mail.example.com/x" << false;
    QTest::newRow("user") << "user@mail.example.com" << false;
    QTest::newRow("scheme") << "smtp://mail.example.com" << false;
    QTest::newRow("blank") << "mail example" << false;
    QTest::newRow("leading blank") << " mail.example.com" << false;
    QTest::newRow("CR LF") << "mail\r\nexample" << false;
    QTest::newRow("query") << "mail?x" << false;
    QTest::newRow("bad IPv6") << "[zz::1]" << false;
    // An IPv6 zone suffix after '%' is rejected even though the address part is valid.
    QTest::newRow("IPv6 zone") << "[fe80::1%eth0]" << false;
}

void TestMailMessage::plainHost()
{
    QFETCH(QString, host);
    QFETCH(bool, plain);
    QCOMPARE(MailText::isPlainHost(host), plain);
}

// Each row names the server, at most one message field to replace, the value to put in it, and the
// MailError kind and text it must produce. An empty field leaves goodMessage as it is.
void TestMailMessage::checks_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    const QString badServer = QStringLiteral(
        "The SMTP server on the Options tab must be a plain host name, such as mail.example.com, without a port.");
    const QString badTo =
        QStringLiteral("The address to mail this report to must be one plain address of the form name@domain.");
    const QString badFrom =
        QStringLiteral("The return address on the Options tab must be one plain address of the form name@domain.");
    const QString badName =
        QStringLiteral("The FROM NAME on the Options tab must not hold line breaks or NUL characters.");
    const QString badSubject = QStringLiteral("The subject must not hold line breaks or NUL characters.");

    // Both strings are empty and the kind is None when nothing is wrong.
    QTest::newRow("all good") << "mail.example.com"
                              << ""
                              << "" << int(MailError::None) << "";
    QTest::newRow("server with port") << "mail.example.com:25"
                                      << ""
                                      << "" << int(MailError::BadServer) << badServer;
    QTest::newRow("recipient list") << "mail.example.com"
                                    << "to"
                                    << "a@example.com, b@example.com" << int(MailError::BadRecipient) << badTo;
    QTest::newRow("recipient CR LF") << "mail.example.com"
                                     << "to"
                                     << "a@example.com\r\nRCPT TO:<b@example.com>" << int(MailError::BadRecipient)
                                     << badTo;
    QTest::newRow("sender with name") << "mail.example.com"
                                      << "fromAddress"
                                      << "Me <me@example.com>" << int(MailError::BadFromAddress) << badFrom;
    QTest::newRow("sender name LF") << "mail.example.com"
                                    << "fromName"
                                    << "Me\nBcc: x@example.com" << int(MailError::BadFromName) << badName;
    QTest::newRow("sender name NUL") << "mail.example.com"
                                     << "fromName" << QString(QStringLiteral("Me") + QChar(0))
                                     << int(MailError::BadFromName) << badName;
    QTest::newRow("subject CR LF Bcc") << "mail.example.com"
                                       << "subject"
                                       << "Report\r\nBcc: x@example.com" << int(MailError::BadSubject) << badSubject;
    QTest::newRow("subject CR") << "mail.example.com"
                                << "subject"
                                << "Report\rx" << int(MailError::BadSubject) << badSubject;
    // Non-ASCII text is allowed in the subject, because it is encoded later as RFC 2047 words.
    // Only line breaks and NUL are refused.
    QTest::newRow("subject non-ASCII") << "mail.example.com"
                                       << "subject" << QString::fromUtf8("Bericht für Sie") << int(MailError::None)
                                       << "";
}

void TestMailMessage::checks()
{
    QFETCH(QString, server);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, kind);
    QFETCH(QString, text);
    MailMessage m = goodMessage();
    // The field name picks which member of the good message takes the row's value. An unknown or
    // empty name changes nothing.
    if (field == QLatin1String("to"))
        m.to = value;
    else if (field == QLatin1String("fromAddress"))
        m.fromAddress = value;
    else if (field == QLatin1String("fromName"))
        m.fromName = value;
    else if (field == QLatin1String("subject"))
        m.subject = value;
    // Both the kind and the user-facing text are compared, so rewording a message breaks this test
    // just as changing a kind does.
    const MailError error = MailText::check(server, m);
    QCOMPARE(int(error.kind), kind);
    QCOMPARE(error.text, text);
}

// Every field is bad at once and they are made good one by one. This fixes the order of checks:
// server, recipient, sender address, sender name, then subject, with only the first failure
// reported.
void TestMailMessage::checkOrder()
{
    MailMessage m = goodMessage();
    m.to = QStringLiteral("x");
    m.fromAddress = QStringLiteral("y");
    m.fromName = QStringLiteral("a\nb");
    m.subject = QStringLiteral("a\nb");
    QCOMPARE(MailText::check(QStringLiteral("bad host"), m).kind, MailError::BadServer);
    // "ok" passes as a single-label host, so the next check in line reports its error.
    QCOMPARE(MailText::check(QStringLiteral("ok"), m).kind, MailError::BadRecipient);
    m.to = QStringLiteral("a@b.c");
    QCOMPARE(MailText::check(QStringLiteral("ok"), m).kind, MailError::BadFromAddress);
    m.fromAddress = QStringLiteral("a@b.c");
    QCOMPARE(MailText::check(QStringLiteral("ok"), m).kind, MailError::BadFromName);
    // An empty sender name passes the check, so the subject's line break is reported next.
    m.fromName.clear();
    QCOMPARE(MailText::check(QStringLiteral("ok"), m).kind, MailError::BadSubject);
}

// Rows for MailText::encodedHeaderText. Printable ASCII is passed through, and anything else
// becomes UTF-8 base64 encoded words, folded with CR LF and a blank.
void TestMailMessage::headerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("ASCII as it is") << "Lumaro Report" << QByteArray("Lumaro Report");
    QTest::newRow("empty") << "" << QByteArray("");
    QTest::newRow("non-ASCII") << QString::fromUtf8("Grüße") << QByteArray("=?UTF-8?B?R3LDvMOfZQ==?=");
    // 50 "é" are 100 bytes: words of 44 bytes (22 characters: a character is
    // never split), 44 and 12.
    const QByteArray w22 = QString(22, QChar(0xE9)).toUtf8().toBase64();
    const QByteArray w6 = QString(6, QChar(0xE9)).toUtf8().toBase64();
    // Each full word is 10 prefix characters, 60 base64 characters for 44 bytes, and 2 closing
    // characters, which makes 72. A 23rd character would need 46 bytes, 64 base64 characters and
    // 76 in all, which is over 75.
    QTest::newRow("long non-ASCII folded")
        << QString(50, QChar(0xE9))
        << QByteArray("=?UTF-8?B?" + w22 + "?=\r\n =?UTF-8?B?" + w22 + "?=\r\n =?UTF-8?B?" + w6 + "?=");
    // A tab counts as non-printable, so the whole text is encoded instead of being passed through.
    QTest::newRow("tab is not printable") << "a\tb" << QByteArray("=?UTF-8?B?YQli?=");
}

void TestMailMessage::headerText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    const QByteArray encoded = MailText::encodedHeaderText(text);
    QCOMPARE(encoded, expected);
    // Splitting at LF and trimming drops the CR and the folding blank, so each encoded word alone
    // must stay within the 75-character limit for encoded words.
    for (const QByteArray &line : encoded.split('\n'))
        QVERIFY(line.trimmed().size() <= 75);
}

// Rows for MailText::fromHeader. An empty name gives the bare angle address. An ASCII name is
// always quoted, with quotes and backslashes escaped by a backslash. A non-ASCII name becomes an
// unquoted encoded word.
void TestMailMessage::fromHeader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("no name") << "" << QByteArray("<me@example.com>");
    QTest::newRow("plain name quoted") << "Lumaro by Quillmark HQ"
                                       << QByteArray("\"Lumaro by Quillmark HQ\" <me@example.com>");
    QTest::newRow("quotes and backslash escaped")
        << "A \"B\" \\C" << QByteArray("\"A \\\"B\\\" \\\\C\" <me@example.com>");
    // Quoting keeps a comma in the name from splitting the header into two addresses.
    QTest::newRow("comma kept inside quotes") << "Doe, Jane" << QByteArray("\"Doe, Jane\" <me@example.com>");
    QTest::newRow("non-ASCII encoded") << QString::fromUtf8("Jörg")
                                       << QByteArray("=?UTF-8?B?SsO2cmc=?= <me@example.com>");
}

void TestMailMessage::fromHeader()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    QCOMPARE(MailText::fromHeader(name, QStringLiteral("me@example.com")), expected);
}

// Rows for MailText::quotedPrintable. Each input line ends in CR LF, '=' and controls are escaped,
// and lines are soft-broken so that no output line is longer than 76 characters.
void TestMailMessage::quotedPrintable_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("expected");

    // An empty list gives an empty result, with no CR LF.
    QTest::newRow("none") << QStringList{} << QByteArray();
    QTest::newRow("plain") << QStringList{"Hello", "World"} << QByteArray("Hello\r\nWorld\r\n");
    QTest::newRow("empty lines") << QStringList{"", "a", ""} << QByteArray("\r\na\r\n\r\n");
    QTest::newRow("equals sign") << QStringList{"a=b"} << QByteArray("a=3Db\r\n");
    // Only the last trailing blank is escaped, as =20. That is enough to keep the line from ending
    // in whitespace, which transport could strip.
    QTest::newRow("trailing blanks") << QStringList{"a  "} << QByteArray("a =20\r\n");
    QTest::newRow("trailing tab") << QStringList{"a\t"} << QByteArray("a=09\r\n");
    QTest::newRow("inner blanks kept") << QStringList{"a  b"} << QByteArray("a  b\r\n");
    // A leading full stop is escaped as =2E, so no output line starts with '.', which SMTP gives a
    // special meaning at the start of a line.
    QTest::newRow("only a full stop") << QStringList{"."} << QByteArray("=2E\r\n");
    QTest::newRow("leading full stop") << QStringList{".hidden"} << QByteArray("=2Ehidden\r\n");
    QTest::newRow("inner full stop") << QStringList{"a.b"} << QByteArray("a.b\r\n");
    QTest::newRow("non-ASCII") << QStringList{QString::fromUtf8("Grüße")} << QByteArray("Gr=C3=BC=C3=9Fe\r\n");
    // A lone CR or NUL inside a line is escaped, so only the encoder's own CR LF pairs break
    // lines.
    QTest::newRow("NUL and CR inside") << QStringList{QString(QStringLiteral("a") + QChar(0) + QStringLiteral("\rb"))}
                                       << QByteArray("a=00=0Db\r\n");
    QTest::newRow("76 characters fit") << QStringList{QString(76, QLatin1Char('x'))} << QByteArray(76, 'x') + "\r\n";
    // A broken line holds 75 characters plus the soft-break '=' (76 in all), and the rest goes to
    // the next line.
    QTest::newRow("77 characters break") << QStringList{QString(77, QLatin1Char('x'))}
                                         << QByteArray(75, 'x') + "=\r\nxx\r\n";
    // After 74 characters an '=3D' escape would reach 77. The line breaks early instead, and both
    // escapes move whole to the next line.
    QTest::newRow("escape never split") << QStringList{QString(74, QLatin1Char('x')) + QStringLiteral("==")}
                                        << QByteArray(74, 'x') + "=\r\n=3D=3D\r\n";
    // The full stop lands at the start of a new line after the soft break, so it is escaped there
    // even though it sat in the middle of the input line.
    QTest::newRow("full stop after a soft break")
        << QStringList{QString(75, QLatin1Char('x')) + QStringLiteral(".y")} << QByteArray(75, 'x') + "=\r\n=2Ey\r\n";
    // The blank stays literal because the soft-break '=' follows it, so the output line does not
    // end in whitespace.
    QTest::newRow("blank before a soft break stays")
        << QStringList{QString(74, QLatin1Char('x')) + QStringLiteral(" yz")} << QByteArray(74, 'x') + " =\r\nyz\r\n";
}

void TestMailMessage::quotedPrintable()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, expected);
    QCOMPARE(MailText::quotedPrintable(lines), expected);
}

// A stress test: long mixed input must keep every output line within 76 characters, never start a
// line with '.', and never end a line with a blank.
void TestMailMessage::longLinesStayWithin76()
{
    QString line;
    // The repeating u-umlaut, '=' and 'a' encode to 6, 3 and 1 bytes, so escapes of different
    // widths meet the line limit at every offset.
    for (int i = 0; i < 2000; ++i)
        line += QChar(i % 3 == 0 ? 0xFC : (i % 3 == 1 ? u'=' : u'a'));
    // A second line of 2000 blanks tests soft breaks where each break would otherwise leave
    // trailing whitespace.
    const QByteArray out = MailText::quotedPrintable({line, QString(2000, QLatin1Char(' '))});
    const QList<QByteArray> outLines = out.split('\n');
    for (const QByteArray &l : outLines) {
        // Splitting at LF leaves the CR on each line, hence the limit of 77.
        QVERIFY2(l.size() <= 77, l.constData());  // 76 and the CR
        QVERIFY(!l.startsWith('.'));
        const QByteArray content = l.endsWith('\r') ? l.chopped(1) : l;
        QVERIFY(!content.endsWith(' '));
    }
}

// Checks the exact layout of a composed message: header order, the encoded subject, the MIME
// headers, a blank line, then the quoted-printable body.
void TestMailMessage::compose()
{
    MailMessage m = goodMessage();
    m.subject = QString::fromUtf8("Grüße");
    m.bodyLines = QStringList{QStringLiteral("Line one"), QStringLiteral(".")};
    // The offset is 3600*5 + 1800 = 19800 seconds, which the Date header must show as +0530.
    const QDateTime date(QDate(2001, 2, 3), QTime(13, 5, 9), QTimeZone(3600 * 5 + 1800));
    const QByteArray text = MailText::compose(m, date, QStringLiteral("abc@example.com"));
    // The given Message-ID is wrapped in angle brackets, and the body line holding only '.' comes
    // out as =2E.
    QCOMPARE(text,
             QByteArray("Date: Sat, 03 Feb 2001 13:05:09 +0530\r\n"
                        "Message-ID: <abc@example.com>\r\n"
                        "From: \"Lumaro by Quillmark HQ\" <reports@example.com>\r\n"
                        "To: owner@example.org\r\n"
                        "Subject: =?UTF-8?B?R3LDvMOfZQ==?=\r\n"
                        "MIME-Version: 1.0\r\n"
                        "Content-Type: text/plain; charset=UTF-8\r\n"
                        "Content-Transfer-Encoding: quoted-printable\r\n"
                        "\r\n"
                        "Line one\r\n"
                        "=2E\r\n"));
    // A negative offset of -28800 seconds must be written as -0800, with the sign and zero
    // padding.
    const QDateTime west(QDate(2001, 2, 3), QTime(1, 2, 3), QTimeZone(-3600 * 8));
    QVERIFY(MailText::compose(m, west, QStringLiteral("x@y")).startsWith("Date: Sat, 03 Feb 2001 01:02:03 -0800\r\n"));
}

// MailText::newMessageId takes the part after '@' in the sender address as its domain, and gives a
// new value on each call.
void TestMailMessage::messageIdUsesSenderDomain()
{
    const QString a = MailText::newMessageId(QStringLiteral("me@example.com"));
    const QString b = MailText::newMessageId(QStringLiteral("me@example.com"));
    QVERIFY(a.endsWith(QLatin1String("@example.com")));
    QVERIFY(a != b);
    // The result has no angle brackets or blanks, because compose adds the brackets when it writes
    // the header.
    QVERIFY(!a.contains(QLatin1Char('<')) && !a.contains(QLatin1Char(' ')));
}

QTEST_GUILESS_MAIN(TestMailMessage)
#include "tst_mailmessage.moc"
