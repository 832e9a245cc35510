/*
 * Checks the values of a report mail and turns a MailMessage into its text on the wire. The
 * helpers in the anonymous namespace test characters and dot-separated names, and encode text as
 * RFC 2047 words, quoted strings or quoted-printable lines. The MailText functions build on those
 * helpers. The header's order is cut with limited(), test with check(), then compose() with an id
 * from newMessageId(). compose() converts the addresses with toLatin1(), so it relies on check()
 * having kept them printable ASCII.
 */
#include "mailmessage.h"

#include <QHostAddress>
#include <QLocale>
#include <QUuid>

namespace {

// Tests code units against the ASCII ranges only, so letters such as é count as neither letter nor
// digit.
bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// RFC 5322 atext: letters, digits and these signs.
bool isAtext(QChar c)
{
    return isAsciiLetterOrDigit(c) || QStringLiteral("!#$%&'*+-/=?^_`{|}~").contains(c);
}

// A dot-atom is non-empty and split on ".", and every part must be non-empty and made only of
// characters that `allowed` accepts. split() keeps empty parts, so a leading, trailing or doubled
// dot fails: "a..b" splits into "a", "" and "b".
bool isDotAtom(const QString &text, bool (*allowed)(QChar))
{
    if (text.isEmpty())
        return false;
    const QStringList parts = text.split(QLatin1Char('.'));
    for (const QString &part : parts) {
        if (part.isEmpty())
            return false;
        for (const QChar c : part) {
            if (!allowed(c))
                return false;
        }
    }
    return true;
}

bool isLabelChar(QChar c)
{
    return isAsciiLetterOrDigit(c) || c == QLatin1Char('-') || c == QLatin1Char('_');
}

bool isPlainDomain(const QString &domain)
{
    if (domain.size() > 253 || !isDotAtom(domain, isLabelChar))
        return false;
    for (const QString &label : domain.split(QLatin1Char('.'))) {
        if (label.size() > 63 || label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
            return false;
    }
    return true;
}

// The range is 0x20 to 0x7E, so a space counts as printable. An empty text returns true.
bool isPrintableAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

const char kHex[] = "0123456789ABCDEF";

// Writes one byte as "=" and two upper-case hex digits: the high nibble indexes kHex first, then
// the low one.
void appendHexByte(QByteArray &out, unsigned char byte)
{
    out += '=';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

// The RFC 2047 "B" words of a text, each holding whole UTF-8 characters.
QByteArray encodedWords(const QString &text)
{
    // "=?UTF-8?B?" + base64 + "?=" within 75 characters: 60 base64
    // characters, so at most 45 bytes of text per word.
    constexpr int maxBytes = 45;
    QList<QByteArray> words;
    QByteArray chunk;
    // Steps by characters, not code units: a high surrogate is taken together with the unit after
    // it, so a UTF-8 sequence is never split between two words.
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        i += n - 1;
        // A new word starts when the next character would pass 45 bytes. For example, fifteen
        // 3-byte characters fill one word exactly (45 bytes), and the sixteenth starts the second
        // word.
        if (chunk.size() + bytes.size() > maxBytes) {
            words << chunk;
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty() || words.isEmpty())
        words << chunk;
    QByteArray out;
    for (int w = 0; w < words.size(); ++w) {
        // Each word after the first goes on a continuation line: CR LF and a space fold the
        // header.
        if (w > 0)
            out += "\r\n ";
        out += "=?UTF-8?B?" + words.at(w).toBase64() + "?=";
    }
    return out;
}

// Puts a backslash before each double quote and backslash, then wraps the text in quotes: Ann "A"
// becomes "Ann \"A\"". Callers pass only printable ASCII, so toLatin1() loses nothing.
QByteArray quotedString(const QString &text)
{
    QByteArray out = "\"";
    for (const char c : text.toLatin1()) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

QByteArray quotedPrintableLine(const QByteArray &line)
{
    // Tokens: a byte as it is, or its =XX form; a soft break ("=" CR LF) keeps
    // every output line within 76 characters.
    QByteArray out;
    qsizetype lineLength = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(line.at(i));
        const bool last = i + 1 == line.size();
        QByteArray token;
        const bool blank = b == ' ' || b == '\t';
        // Printable bytes other than "=" pass as they are. A space or tab passes unless it ends
        // the line. Everything else, including each byte of a multi-byte UTF-8 character, becomes
        // =XX.
        if ((b >= 33 && b <= 126 && b != '=') || (blank && !last))
            token += char(b);
        else
            appendHexByte(token, b);
        // Room for the token and, unless it ends the line, a soft break after it.
        const qsizetype room = last ? 76 : 75;
        // A token that does not fit starts a new output line after a soft break. For example, with
        // 73 characters already written, a three-character =XX token in mid-line would reach 76,
        // which is over 75, so it moves down.
        if (lineLength + token.size() > room) {
            out += "=\r\n";
            lineLength = 0;
        }
        // No output line begins with a full stop (SMTP's end of data).
        if (lineLength == 0 && token == ".") {
            // The full stop is escaped only at the start of an output line, which includes the
            // start after a soft break.
            token.clear();
            appendHexByte(token, b);
        }
        out += token;
        lineLength += token.size();
    }
    return out;
}

}  // namespace

namespace MailText {

// A surrogate pair advances i by two but count by one, so the cut never splits a pair. A text of
// at most 255 characters comes back whole.
QString cutToLimit(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (count == MaxFieldCharacters)
            return text.left(i);
        // A lone surrogate counts as one character on its own.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return text;
}

bool isPlainAddress(const QString &address)
{
    if (!isPrintableAscii(address) || address.size() > 254)
        return false;
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at <= 0 || at > 64)
        return false;
    return isDotAtom(address.left(at), isAtext) && isPlainDomain(address.mid(at + 1));
}

bool isPlainHost(const QString &host)
{
    if (!isPrintableAscii(host) || host.isEmpty())
        return false;
    // Bracketed text passes only when it parses as IPv6 and holds no "%" zone, so a bracketed IPv4
    // address fails. Text without brackets goes to the domain rules.
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) {
        const QHostAddress address(host.mid(1, host.size() - 2));
        return address.protocol() == QAbstractSocket::IPv6Protocol && !host.contains(QLatin1Char('%'));
    }
    return isPlainDomain(host);
}

bool hasLineBreakOrNul(const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            return true;
    }
    return false;
}

// Only the subject, sender name and sender address are cut; the recipient and body stay as given.
MailMessage limited(const MailMessage &message)
{
    MailMessage out = message;
    out.subject = cutToLimit(message.subject);
    out.fromName = cutToLimit(message.fromName);
    out.fromAddress = cutToLimit(message.fromAddress);
    return out;
}

// A default MailError (kind None) means every check passed. An empty sender name or subject passes
// here, since neither holds a line break.
MailError check(const QString &server, const MailMessage &m)
{
    if (!isPlainHost(server))
        return MailError::make(MailError::BadServer,
                               QStringLiteral("The SMTP server on the Options tab must be a plain host name, "
                                              "such as mail.example.com, without a port."));
    if (!isPlainAddress(m.to))
        return MailError::make(MailError::BadRecipient,
                               QStringLiteral("The address to mail this report to must be one plain address "
                                              "of the form name@domain."));
    if (!isPlainAddress(m.fromAddress))
        return MailError::make(MailError::BadFromAddress,
                               QStringLiteral("The return address on the Options tab must be one plain address "
                                              "of the form name@domain."));
    if (hasLineBreakOrNul(m.fromName))
        return MailError::make(MailError::BadFromName,
                               QStringLiteral("The FROM NAME on the Options tab must not hold line breaks "
                                              "or NUL characters."));
    if (hasLineBreakOrNul(m.subject))
        return MailError::make(MailError::BadSubject,
                               QStringLiteral("The subject must not hold line breaks or NUL characters."));
    return MailError();
}

// One non-ASCII or control character anywhere makes the whole value encoded words.
QByteArray encodedHeaderText(const QString &text)
{
    if (isPrintableAscii(text))
        return text.toLatin1();
    return encodedWords(text);
}

QByteArray fromHeader(const QString &name, const QString &address)
{
    const QByteArray angle = "<" + address.toLatin1() + ">";
    if (name.isEmpty())
        return angle;
    const QByteArray display = isPrintableAscii(name) ? quotedString(name) : encodedWords(name);
    return display + " " + angle;
}

QByteArray quotedPrintable(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        out += quotedPrintableLine(line.toUtf8());
        out += "\r\n";
    }
    return out;
}

QByteArray compose(const MailMessage &m, const QDateTime &date, const QString &messageId)
{
    QByteArray out;
    // The C locale keeps the day and month names in English whatever the user's locale.
    out += "Date: " + QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1();
    // offsetFromUtc() is in seconds and is cut to minutes, then written as sign, hours and
    // minutes. For example, -19800 s is -330 minutes, and 330/60 = 5 with 330%60 = 30 gives
    // "-0530". A zero offset gives "+0000".
    const int offset = date.offsetFromUtc() / 60;
    out += (offset < 0 ? "-" : "+") + QByteArray::number(qAbs(offset) / 60).rightJustified(2, '0')
        + QByteArray::number(qAbs(offset) % 60).rightJustified(2, '0') + "\r\n";
    out += "Message-ID: <" + messageId.toLatin1() + ">\r\n";
    out += "From: " + fromHeader(m.fromName, m.fromAddress) + "\r\n";
    out += "To: " + m.to.toLatin1() + "\r\n";
    out += "Subject: " + encodedHeaderText(m.subject) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: quoted-printable\r\n";
    // The empty line separates the headers from the body.
    out += "\r\n";
    out += quotedPrintable(m.bodyLines);
    return out;
}

// The domain is everything after the last "@"; an address without "@" falls back to "localhost".
// The UUID is written without braces.
QString newMessageId(const QString &fromAddress)
{
    const qsizetype at = fromAddress.lastIndexOf(QLatin1Char('@'));
    const QString domain = at >= 0 ? fromAddress.mid(at + 1) : QStringLiteral("localhost");
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('@') + domain;
}

}  // namespace MailText
