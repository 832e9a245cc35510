#pragma once
// The editor's keeping of custom engine definitions: saving a definition
// together with the custom engine list, loading one, deleting one. Both files
// are written whole and atomically; a save or delete that fails part-way puts
// back what it had already changed, so the two files never disagree.
#include "enginedefinition.h"

#include <QString>

namespace DefinitionStore {
// Appends the definition's name to data/custeng.lmx when it is not listed yet
// (exact comparison), then writes data/<name>.lmx by the editor's writer.
// Creates the data folder when needed. Throws AppError:
//  - the names check's message for a name that cannot name a definition
//    (nothing is written);
//  - "Cannot create file <list>" when the list cannot be written (nothing changed);
//  - "Unable to write to <definition>" when the definition cannot be written
//    (the list is put back as it was; the old definition file stays).
void save(const QString &dataDir, const EngineDefinition &definition);

// Reads data/<name>.lmx by the editor's loader. Throws AppError for a refused
// name, "Cannot open file <path>" for a missing or unreadable file, and the
// conversion error for an "extrafields" count that is no whole number.
EngineDefinition load(const QString &dataDir, const QString &name);

// Removes the last line equal to the name (exact) from data/custeng.lmx, which
// is written back whole when it exists, then deletes data/<name>.lmx when it
// exists. Throws AppError for a refused name, "Cannot create file <list>" when
// the list cannot be written, and "Cannot delete file <path>" when the
// definition stays (the list is then put back as it was).
void remove(const QString &dataDir, const QString &name);

// The message of a definition that cannot be written.
QString unableToWrite(const QString &path);
QString cannotDelete(const QString &path);
}  // namespace DefinitionStore
