#include "textcodec.h"

#include "apperror.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

const char kBom[] = "\xEF\xBB\xBF";

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned
// bytes map to the C1 control of the same value.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        char32_t minimum;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
            minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
            minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
            minimum = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

QString decodeCp1252(const QByteArray &bytes)
{
    QString text;
    text.resize(bytes.size());
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes.at(i));
        out[i] = (c >= 0x80 && c <= 0x9F) ? QChar(kCp1252High[c - 0x80]) : QChar(char16_t(c));
    }
    return text;
}

}  // namespace

namespace TextCodec {

QString decode(const QByteArray &bytes)
{
    if (!isValidUtf8(bytes))
        return decodeCp1252(bytes);
    // One byte-order mark is dropped, here and only here: Qt's UTF-8 decoder
    // would drop another one after it unless told to keep it.
    const qsizetype start = bytes.startsWith(kBom) ? 3 : 0;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8.decode(QByteArrayView(bytes.constData() + start, bytes.size() - start));
}

QStringList decodePieces(const QList<QByteArray> &pieces)
{
    QByteArray whole;
    for (const QByteArray &piece : pieces)
        whole += piece;
    QStringList texts;
    texts.reserve(pieces.size());
    if (!isValidUtf8(whole)) {
        const QString text = decodeCp1252(whole);
        qsizetype at = 0;
        for (const QByteArray &piece : pieces) {
            texts << text.mid(at, piece.size());
            at += piece.size();
        }
        return texts;
    }
    // As decode(): one byte-order mark dropped (it may span pieces), any
    // further one kept.
    qsizetype skip = whole.startsWith(kBom) ? 3 : 0;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    for (const QByteArray &piece : pieces) {
        const qsizetype drop = std::min(skip, piece.size());
        skip -= drop;
        texts << QString(utf8.decode(QByteArrayView(piece.constData() + drop, piece.size() - drop)));
    }
    return texts;
}

QByteArray encode(const QString &text)
{
    // Text that itself begins with U+FEFF gets a byte-order mark in front, so
    // that decode() drops the mark and not the text's own first character.
    if (text.startsWith(QChar(0xFEFF)))
        return QByteArray(kBom) + text.toUtf8();
    return text.toUtf8();
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) {
            lines.append(text.mid(start));
            break;
        }
        qsizetype end = lf;
        if (end > start && text.at(end - 1) == QLatin1Char('\r'))
            --end;
        lines.append(text.mid(start, end - start));
        start = lf + 1;
    }
    return lines;
}

QByteArray joinLines(const QStringList &lines)
{
    QString text;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return encode(text);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError::cannotOpen(path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError::cannotOpen(path);
    return bytes;
}

void writeFileAtomic(const QString &path, const QByteArray &bytes)
{
    // QSaveFile provides the temporary file beside the target and the final
    // rename. The bytes are written straight to its descriptor and checked:
    // QSaveFile's own buffered write reports a short write (a full disk) as
    // success and would then commit a cut file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.handle() < 0)
        throw AppError::cannotCreate(path);
    const int fd = file.handle();
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            file.cancelWriting();
            throw AppError::cannotCreate(path);
        }
        data += written;
        left -= written;
    }
    if (::fsync(fd) != 0 && errno != EINVAL) {
        file.cancelWriting();
        throw AppError::cannotCreate(path);
    }
    if (!file.commit())
        throw AppError::cannotCreate(path);
}

}  // namespace TextCodec
