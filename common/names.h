#pragma once
// Names that become file names: refused when empty, ".", "..", or holding "/",
// "\", NUL or a control character (C0 and C1 controls, DEL, and the line and
// paragraph separators U+2028 and U+2029), or a lone UTF-16 surrogate, which
// no file can hold. List names also refuse the program's own files of the
// sites folder, engine and definition names the files of the data folder,
// letter case ignored.
#include <QString>

namespace Names {
// The longest name, in UTF-8 bytes, that still makes a file name with room
// for its extension and the temporary suffix of an atomic write.
constexpr int MaxNameBytes = 200;
// Characters that have no place in a file name or a one-line message: the C0
// and C1 controls (DEL included) and the line and paragraph separators.
bool isControl(QChar c);
bool isPlainFileName(const QString &name);
// Well-formed Unicode: no lone (unpaired) surrogate. Only such text is written
// to a file and read back unchanged.
bool isWellFormed(const QString &text);
// Engine-list names (saved as sites/<name>.lmx) and batch-list names (sites/<name>.lmb).
bool isValidEngineListName(const QString &name);
bool isValidBatchListName(const QString &name);
// Engine names as submitted (data/<name>.lmx): plain, and not one of data/'s
// own files (an engine of such a name has no definition).
bool isValidEngineName(const QString &name);
// Custom definition names saved by the editor: plain, and not one of data/'s own files.
bool isValidDefinitionName(const QString &name);
// The message shown when a name is refused (controls shown as blanks, lone
// surrogates as U+FFFD).
QString refusedMessage(const QString &name);
}  // namespace Names
