#pragma once
// Plain list files: one entry per line, CR LF, no header. A CR or LF inside
// an entry is written as a blank.
#include <QString>
#include <QStringList>

namespace PlainList {
bool exists(const QString &path);
// Throws AppError::cannotOpen when the file is missing or unreadable.
QStringList read(const QString &path);
// Atomic; throws AppError::cannotCreate when it cannot be written.
void write(const QString &path, const QStringList &entries);
}  // namespace PlainList
