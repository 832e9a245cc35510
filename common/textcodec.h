#pragma once
// Text files: written as UTF-8 with CR LF line ends; read as UTF-8, or as
// Windows-1252 when the bytes are not valid UTF-8; CR LF or LF accepted.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace TextCodec {
// A leading UTF-8 byte-order mark is dropped, one and only one.
QString decode(const QByteArray &bytes);
// The pieces of one text (as they came over a connection) decoded as a
// whole, as decode() does, one string per piece: joined they give
// decode(pieces joined). A character split between pieces goes with the piece
// that completes it; as Windows-1252, each byte is one character.
QStringList decodePieces(const QList<QByteArray> &pieces);
// UTF-8; text that begins with U+FEFF is preceded by a byte-order mark, so
// decode(encode(text)) gives the text back whole (when it is well-formed).
QByteArray encode(const QString &text);
// Lines of a file's text: CR LF or LF ends a line; no empty entry from a final line break.
QStringList splitLines(const QString &text);
// Each line followed by CR LF.
QByteArray joinLines(const QStringList &lines);
// Reads a whole file; throws AppError::cannotOpen when it cannot be read.
QByteArray readFile(const QString &path);
// Writes a whole file atomically (QSaveFile); throws AppError::cannotCreate on failure,
// leaving the old file as it was.
void writeFileAtomic(const QString &path, const QByteArray &bytes);
}  // namespace TextCodec
