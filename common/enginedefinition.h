#pragma once
// Engine definition files (data/<engine>.lmx) and the custom engine list
// (data/custeng.lmx).
#include <QString>
#include <QStringList>
#include <array>

class IniFile;

struct EngineDefinition
{
    // [SITE]
    QString siteName;  // SITENAME
    QString url;       // URL: the add-URL page
    QString method;    // METHOD
    QString action;    // ACTION
    // [FIELDS], in the order the editor writes them.
    static const QStringList &
    fieldKeys();  // URL TITLE DESC CATEGORY KEYWORDS NAME EMAIL COMPANY FAX PHONE COUNTRY ZIP STATE CITY ADDRESS
    std::array<QString, 15> fields;           // indexed like fieldKeys()
    QString field(const QString &key) const;  // case-insensitive key
    void setField(const QString &key, const QString &value);
    // [Categories] 0..142
    std::array<QString, 143> categories;
    // [ExtraFields]: entries "name,value"
    QStringList extras;

    // The editor's writer: every section and key in the written order and case,
    // values replaced where they stand on a re-save; entries above the new count stay.
    void save(const QString &path) const;
    // The editor's loader. Throws AppError::notInteger for an extras count that is
    // no integer; a count below 1 loads none.
    static EngineDefinition load(const QString &path);
};

namespace EngineFile {
// Path of an engine's definition below the data folder; empty when the name is refused.
QString pathFor(const QString &dataDir, const QString &engineName);
// The number of extra entries a reader takes from the "extrafields" text:
// empty counts as 0; below 1 takes none. Throws AppError::notInteger for no integer.
int extraCount(const QString &countText);
// The extra entries "Extra1" up to `count` that are present in the file's
// [ExtraFields] section, in number order; none for a count below 1.
QStringList extraEntries(const IniFile &ini, int count);
// Splits an extra entry at its first comma; false for an empty entry or one without a comma.
bool splitPair(const QString &text, const QString &separator, QString &name, QString &value);
}  // namespace EngineFile

namespace CustomEngineList {
QString path(const QString &dataDir);
QStringList read(const QString &dataDir);  // empty when missing
// Appends the name when no line equals it exactly and it is not empty; rewrites the file whole
// (creating the data folder when needed). Throws AppError for a name Names refuses.
void add(const QString &dataDir, const QString &name);
// Removes every line equal to the name; rewrites the file whole.
void remove(const QString &dataDir, const QString &name);
}  // namespace CustomEngineList
