#include "urlopener.h"

#include "apperror.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

struct State
{
    bool recording = false;
    QStringList opened;
};

State &state()
{
    static State s;
    return s;
}

AppError launchFailed()
{
    return AppError(QStringLiteral("Couldn't launch default browser"));
}

}  // namespace

namespace UrlOpener {

bool isWebUrl(const QString &url)
{
    const QUrl parsed(url.trimmed(), QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void open(const QString &url)
{
    // Only web pages go to the browser: a text that names a local file or
    // another kind of address never gets handed to the desktop to open.
    if (!isWebUrl(url))
        throw launchFailed();
    State &s = state();
    if (s.recording) {
        s.opened.append(url);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl(url.trimmed(), QUrl::TolerantMode)))
        throw launchFailed();
}

void setRecording(bool on)
{
    state().recording = on;
}

QStringList opened()
{
    return state().opened;
}

void clear()
{
    state().opened.clear();
}

}  // namespace UrlOpener
