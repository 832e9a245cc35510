/*
 * Keeps the main program's settings and their store keys in one table of 23 entries, each pairing
 * a key with a pointer to a QString or bool member of Options and the Kind that says how it is
 * stored. load, save and operator== all walk that table, so a setting is added by one entry there.
 * load starts from defaults() and reads each key with the member's current value as fallback, then
 * runs the proxy port through parsePort. The time-out in milliseconds and the proxy in force are
 * worked out on demand from the stored text.
 */
#include "options.h"

#include "apperror.h"
#include "settingsstore.h"

#include <array>
#include <climits>

namespace {

// How a value is kept in the store.
enum class Kind {
    Text,       // the text as it stands
    Flag,       // "1" is yes, anything else no; written "1" or "0"
    YesNumber,  // a whole number, anything but 0 is yes (FirstTime); written "1" or "0"
};

// Exactly one member pointer is set, matching kind: Text entries use `text`; Flag and YesNumber
// entries both use `flag`.
struct Setting
{
    const char *key;  // the spelling the store holds (read without regard to case)
    Kind kind;
    QString Options::*text = nullptr;
    bool Options::*flag = nullptr;
};

constexpr Setting text(const char *key, QString Options::*member)
{
    return {key, Kind::Text, member, nullptr};
}
constexpr Setting flag(const char *key, bool Options::*member)
{
    return {key, Kind::Flag, nullptr, member};
}

// Every setting of the program, in the order it is written.
const std::array<Setting, 23> kSettings = {{
    text("EmberName", &Options::emberName),
    text("EmberURL", &Options::emberUrl),
    flag("Proxy", &Options::proxy),
    text("ProxyServer", &Options::proxyServer),
    text("ProxyPort", &Options::proxyPort),
    text("HTTPTimeOut", &Options::httpTimeout),
    {"FirstTime", Kind::YesNumber, nullptr, &Options::firstTime},
    flag("AutoMail", &Options::autoMail),
    flag("AutoHTML", &Options::autoHtml),
    flag("AutoText", &Options::autoText),
    flag("PBForward", &Options::pbForward),
    text("SMTPServer", &Options::smtpServer),
    text("EMAILaddr", &Options::emailAddr),
    text("EMAILFrom", &Options::emailFrom),
    text("EMAILSubject", &Options::emailSubject),
    flag("WAVSubmission", &Options::wavSubmission),
    flag("WAVSiteRun", &Options::wavSiteRun),
    flag("WAVComplete", &Options::wavComplete),
    flag("WAVFailure", &Options::wavFailure),
    text("SubmissionWAV", &Options::submissionWav),
    text("SiteRunWAV", &Options::siteRunWav),
    text("CompleteWAV", &Options::completeWav),
    text("FailureWAV", &Options::failureWav),
}};

}  // namespace

// Members not set here keep their initializers from the struct: proxyPort "80", httpTimeout "60",
// firstTime true, every other flag false.
Options Options::defaults(const QString &makerHomePage)
{
    Options o;
    o.emberName = QStringLiteral("Lumaro");
    o.emberUrl = makerHomePage;
    o.emailFrom = QStringLiteral("Lumaro by Quillmark HQ");
    o.emailSubject = QStringLiteral("Lumaro Report");
    return o;
}

Options::Loaded Options::load(const SettingsStore &store, const QString &makerHomePage)
{
    Loaded loaded;
    Options &o = loaded.options;
    // Defaults come first so that each read below falls back to that member's default value.
    o = defaults(makerHomePage);
    for (const Setting &s : kSettings) {
        const QString key = QLatin1String(s.key);
        switch (s.kind) {
        case Kind::Text:
            o.*s.text = store.readString(key, o.*s.text);
            break;
        case Kind::Flag:
            // Only a stored 1 is yes: a stored 2 reads as no, and a missing key falls back to the
            // default as 1 or 0.
            o.*s.flag = store.readInteger(key, o.*s.flag ? 1 : 0) == 1;
            break;
        case Kind::YesNumber:
            // Read through the store's readBool with the current value as fallback, not by
            // comparing with 1 as Flag does.
            o.*s.flag = store.readBool(key, o.*s.flag);
            break;
        }
    }
    // Checked after every read. A stored "0" or "70000" is handed back in refusedPort and "80"
    // takes its place, so proxyPort stays a valid port.
    if (!parsePort(o.proxyPort)) {
        loaded.refusedPort = o.proxyPort;
        o.proxyPort = QStringLiteral("80");
    }
    return loaded;
}

void Options::save(SettingsStore &store) const
{
    for (const Setting &s : kSettings) {
        const QString key = QLatin1String(s.key);
        // Both flag kinds are written as "1" or "0", so a FirstTime stored as 5 comes back from
        // save as "1".
        if (s.kind == Kind::Text)
            store.writeString(key, this->*s.text);
        else
            store.writeString(key, this->*s.flag ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Synced once, after every key has been written.
    store.sync();
}

std::optional<quint16> Options::parsePort(const QString &text)
{
    // The fallback 0 lies outside 1 to 65535, so a text that does not parse is refused like any
    // out-of-range number.
    const int value = strToIntDef(text, 0);  // 0 is no port either
    if (value < 1 || value > 65535)
        return std::nullopt;
    return quint16(value);
}

quint16 Options::port() const
{
    // The fallback 80 covers a proxyPort changed after load without passing through parsePort.
    return parsePort(proxyPort).value_or(80);
}

int Options::requestTimeoutMs() const
{
    const int seconds = strToInt(httpTimeout);
    // Below 1 is refused with its own message. Above INT_MAX / 1000 (2147483 seconds) the
    // multiplication would overflow, so that is refused as no integer.
    if (seconds < 1)
        throw AppError(QStringLiteral("The time-out must be a whole number of seconds from 1 up."));
    if (seconds > INT_MAX / 1000)
        throw AppError::notInteger(httpTimeout);
    return seconds * 1000;
}

Options::Proxy Options::effectiveProxy() const
{
    const QString server = proxyServer.trimmed();
    // Whether or not there is a host, the port is always returned. Ticked with a server of only
    // blanks gives an empty host, the same as unticked.
    return Proxy{proxy && !server.isEmpty() ? server : QString(), port()};
}

bool Options::operator==(const Options &o) const
{
    for (const Setting &s : kSettings) {
        // Every table member takes part; both flag kinds are compared through `flag`.
        if (s.kind == Kind::Text ? this->*s.text != o.*s.text : this->*s.flag != o.*s.flag)
            return false;
    }
    return true;
}
