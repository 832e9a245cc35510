#pragma once
// Opens a URL in the default browser. Fails with AppError("Couldn't launch
// default browser") when the browser cannot be started. Tests record URLs.
#include <QString>
#include <QStringList>

namespace UrlOpener {
void open(const QString &url);
void setRecording(bool on);
QStringList opened();
void clear();
}
