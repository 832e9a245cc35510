#pragma once
// One plain-text report e-mail: what it holds, the checks it must pass before
// anything is sent, and its text on the wire (headers and a quoted-printable
// UTF-8 body, CR LF line ends).
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

struct MailMessage
{
    QString fromAddress;
    QString fromName;
    QString to;  // exactly one recipient
    QString subject;
    QStringList bodyLines;
};

// Why a mail was not sent (or why a report cannot be mailed); the text is the
// message to show.
struct MailError
{
    enum Kind {
        None,
        // Settings and fields the report needs.
        NoServer,  // opening the report or sending it: no SMTP server
        NoFromName,
        NoFromAddress,
        NoRecipient,
        // Values that cannot go into a mail as they are.
        BadServer,     // not a plain host name
        BadRecipient,  // not one plain local@domain
        BadFromAddress,
        BadFromName,  // CR, LF or NUL
        BadSubject,
        // The send itself.
        Busy,      // a send is already under way
        Connect,   // no connection (or the name did not resolve)
        Timeout,   // no reply in time
        Rejected,  // the server refused the recipient
        Server,    // the server answered with an error
        Aborted,
        Failed,  // any other failure of the transfer
    };
    Kind kind = None;
    QString text;
    bool failed() const { return kind != None; }
    // A check refused it before anything was sent (missing or unusable values).
    bool refused() const { return kind >= NoServer && kind <= BadSubject; }
    static MailError make(Kind kind, const QString &text) { return MailError{kind, text}; }
};

namespace MailText {

// Subject, sender name and sender address are cut to their first 255
// characters (a character outside the basic plane counts as one and is never
// split).
constexpr int MaxFieldCharacters = 255;
QString cutToLimit(const QString &text);

// One plain address: local@domain in printable ASCII, a dot-atom local part
// and a domain of letters, digits, "-" and "_" in dot-separated labels; no
// blanks, no display name, no angle brackets, no second address.
bool isPlainAddress(const QString &address);
// A host name (labels of letters, digits, "-" and "_"), an IPv4 address, or an
// IPv6 address in square brackets; nothing else (no port, no path, no user).
bool isPlainHost(const QString &host);
// CR, LF or NUL anywhere in the text.
bool hasLineBreakOrNul(const QString &text);

// The mail as it will be sent: the three fields cut to 255 characters.
MailMessage limited(const MailMessage &message);
// The checks of values that go into the envelope or the headers: server,
// recipient, sender address, sender name, subject (in that order). The
// message is checked as given: limit it first.
MailError check(const QString &server, const MailMessage &message);

// A header value: as it is when it is printable ASCII, otherwise RFC 2047
// encoded words ("=?UTF-8?B?...?=", at most 75 characters each, folded onto
// continuation lines).
QByteArray encodedHeaderText(const QString &text);
// The From header's value: the name (quoted, or encoded words) and <address>.
QByteArray fromHeader(const QString &name, const QString &address);
// The body: each line in UTF-8, quoted-printable, followed by CR LF. Output
// lines stay within 76 characters; "=", controls, non-ASCII, blanks at a line's
// end and a line's leading "." are written as =XX.
QByteArray quotedPrintable(const QStringList &lines);
// The whole message: Date, Message-ID, From, To, Subject, MIME headers, an
// empty line and the body. `messageId` without angle brackets.
QByteArray compose(const MailMessage &message, const QDateTime &date, const QString &messageId);
// A new message id for a sender: a random unique part "@" the sender's domain.
QString newMessageId(const QString &fromAddress);

}  // namespace MailText
