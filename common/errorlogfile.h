#pragma once
// error.log in the base folder. The run appends an entry for each failed,
// skipped or timed-out engine only when the file exists; "Clear Error Log"
// creates it (or empties it) with the single line "Lumaro Error Log...".
// Lines end with CR LF.
#include <QString>
#include <QStringList>

namespace ErrorLogFile {
QString path(const QString &baseDir);
bool exists(const QString &baseDir);
// Each appends "=-=-...-" (58 characters) and the entry's lines, only when the
// file exists; returns whether it wrote. Throws AppError when it cannot append.
bool appendTimedOut(const QString &baseDir, const QString &engine);
bool appendSkipped(const QString &baseDir, const QString &engine);
bool appendFailed(const QString &baseDir, const QString &message, const QString &engine, const QString &addUrlPage,
                  const QString &method, const QString &requestUrl);
// Creates or empties the file with its header line; throws AppError on failure.
void clear(const QString &baseDir);
// The file's lines; throws AppError::cannotOpen when missing.
QStringList read(const QString &baseDir);
}  // namespace ErrorLogFile
