#pragma once
// Plays a WAV file and waits until it has ended (with a bound), keeping the
// event loop running; silent without an audio device or when the file is missing.
#include <QString>
#include <QStringList>

namespace SoundPlayer {
// Waits at most the sound's length (from its WAV header) plus a second, and
// never more than 30 seconds. A path that names no file is ignored, also when
// recording: only calls that could play something are recorded.
void play(const QString &path);
// Length of the sound a WAV file holds, in milliseconds; -1 when unreadable.
int wavDurationMs(const QString &path);
void setRecording(bool on);
QStringList played();
void clear();
}  // namespace SoundPlayer
