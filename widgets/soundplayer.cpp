/*
 * Plays a WAV file and blocks until it ends by running a local event loop that stops when the
 * sound stops, fails or hits a time bound. The bound is the length read from the file's RIFF
 * header plus slack, and never more than 30 seconds. One process-wide State, reached through
 * state(), is shared by play and the recording functions. While recording is on, play appends each
 * path that names a file to that list instead of playing it; played and clear read and empty the
 * same list.
 */
#include "soundplayer.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

// Built on first use as a function-local static and kept for the life of the process.
struct State
{
    bool recording = false;
    QStringList played;
};

State &state()
{
    static State s;
    return s;
}

// The longest a sound may hold up its caller, whatever the file claims.
constexpr int kMaxWaitMs = 30000;
// Time added to the duration a WAV header announces (loading, device start).
constexpr int kSlackMs = 1000;

quint32 le32(const char *p)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(p));
}

}  // namespace

namespace SoundPlayer {

// Reads the 12-byte RIFF/WAVE header, then 8-byte chunk headers (4-byte id, little-endian 32-bit
// size); for example, a data size of 176400 at a byte rate of 44100 gives 4000 ms.
int wavDurationMs(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const qint64 fileSize = f.size();
    char head[12];
    if (f.read(head, 12) != 12 || memcmp(head, "RIFF", 4) != 0 || memcmp(head + 8, "WAVE", 4) != 0)
        return -1;
    quint32 byteRate = 0;
    // Walk the chunks until the sound data; a few thousand at most.
    for (int chunks = 0; chunks < 4096; ++chunks) {
        char ch[8];
        if (f.read(ch, 8) != 8)
            return -1;
        const quint32 size = le32(ch + 4);
        if (memcmp(ch, "fmt ", 4) == 0) {
            if (size < 16)
                return -1;
            char fmt[16];
            if (f.read(fmt, 16) != 16)
                return -1;
            byteRate = le32(fmt + 8);
            // Steps back over the 16 bytes just read so the shared step below skips the whole
            // chunk from its start, including any format bytes beyond 16.
            if (!f.seek(f.pos() - 16))
                return -1;
        } else if (memcmp(ch, "data", 4) == 0) {
            if (byteRate == 0)
                return -1;
            // A header may claim more than the file holds: count what is there.
            const qint64 available = qMax<qint64>(0, fileSize - f.pos());
            // For example, if the header claims 1000000 bytes but only 88200 follow, 88200 are
            // counted.
            const qint64 bytes = qMin<qint64>(size, available);
            return int(qMin<qint64>(bytes * 1000 / byteRate, std::numeric_limits<int>::max()));
        }
        // Chunks are padded to an even size.
        const qint64 next = f.pos() + qint64(size) + (size & 1);
        // A chunk that would end past the file makes the file unreadable rather than seeking
        // beyond it.
        if (next > fileSize || !f.seek(next))
            return -1;
    }
    return -1;
}

void play(const QString &path)
{
    const QFileInfo info(path);
    // Checked before the recording branch, so a path that names no file is never recorded.
    if (path.isEmpty() || !info.isFile())
        return;  // a missing file plays nothing
    State &s = state();
    if (s.recording) {
        s.played.append(path);
        return;
    }
    if (QMediaDevices::audioOutputs().isEmpty())
        return;  // no sound device: silent

    const int duration = wavDurationMs(path);
    // For example, 2000 ms gives a bound of 3000, 40000 ms gives 30000, and an unreadable header
    // gives 30000.
    const int bound = duration < 0 ? kMaxWaitMs : qMin(kMaxWaitMs, duration + kSlackMs);

    QSoundEffect effect;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    // `started` keeps play() to a single call even if Ready is reported more than once; `finished`
    // tells whether the loop is still needed.
    bool started = false;
    bool finished = false;
    auto finish = [&] {
        finished = true;
        loop.quit();
    };
    QObject::connect(&guard, &QTimer::timeout, &loop, finish);
    auto startWhenReady = [&] {
        switch (effect.status()) {
        case QSoundEffect::Ready:
            if (!started) {
                started = true;
                effect.play();
            }
            break;
        case QSoundEffect::Error:
            finish();
            break;
        default:
            break;
        }
    };
    QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, startWhenReady);
    // playingChanged also fires when playback begins, so only a stop after the start ends the
    // wait.
    QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (started && !effect.isPlaying())
            finish();
    });

    effect.setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    guard.start(bound);
    // Handles a status that is already Ready or Error once the source is set; the `started` flag
    // stops a second play().
    startWhenReady();
    // Skipping exec avoids waiting for the guard timer when finish already ran, since quit()
    // before exec() does not end a later exec().
    if (!finished)
        loop.exec();
    guard.stop();
    effect.stop();
}

void setRecording(bool on)
{
    state().recording = on;
}

QStringList played()
{
    return state().played;
}

void clear()
{
    state().played.clear();
}

}  // namespace SoundPlayer
