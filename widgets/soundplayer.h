#pragma once
// Plays a WAV file and waits until it has ended (with a bound), keeping the
// event loop running; silent without an audio device or when the file is missing.
#include <QString>
#include <QStringList>

namespace SoundPlayer {
void play(const QString &path);
void setRecording(bool on);
QStringList played();
void clear();
}
