#pragma once
// Opens a URL in the default browser. Fails with AppError("Couldn't launch
// default browser") when the browser cannot be started, and also for any text
// that is no http or https address with a host (nothing else is handed to the
// desktop). Tests record URLs; the address check applies when recording too.
#include <QString>
#include <QStringList>

namespace UrlOpener {
void open(const QString &url);
bool isWebUrl(const QString &url);
void setRecording(bool on);
QStringList opened();
void clear();
}  // namespace UrlOpener
