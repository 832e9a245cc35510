/*
 * Reads and writes an engine definition's ini file and keeps the custom engine list.
 * EngineDefinition maps the SITE, FIELDS, Categories and ExtraFields sections to its members.
 * fieldKeys gives the positions of the fields array, and Categories::key names the category
 * entries. EngineFile holds helpers shared with other readers: the path for a name, the
 * extra-field count and entries, and a name/value split. CustomEngineList reads and rewrites the
 * list file through PlainList.
 */
#include "enginedefinition.h"

#include "apperror.h"
#include "inifile.h"
#include "names.h"
#include "plainlist.h"
#include "categories.h"

#include <QDir>
#include <QFile>

#include <map>

namespace {

const QString kSite = QStringLiteral("SITE");
const QString kFields = QStringLiteral("FIELDS");
const QString kCategories = QStringLiteral("Categories");
const QString kExtraFields = QStringLiteral("ExtraFields");
const QString kExtraCount = QStringLiteral("extrafields");

int fieldIndex(const QString &key)
{
    const QStringList &keys = EngineDefinition::fieldKeys();
    for (int i = 0; i < keys.size(); ++i) {
        // Case-insensitive: "url" finds index 0; an unknown key gives -1, which field and setField
        // treat as absent.
        if (QString::compare(keys.at(i), key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The number n of a key spelled "extra<n>" (any case, decimal, no sign, no
// leading zero), or 0 when the key is not one of those.
qint64 extraKeyNumber(const QString &key)
{
    static const QString prefix = QStringLiteral("extra");
    // The key must be longer than the prefix, so "extra" alone gives 0.
    if (key.size() <= prefix.size() || !key.startsWith(prefix, Qt::CaseInsensitive))
        return 0;
    const QStringView digits = QStringView(key).mid(prefix.size());
    // Ten digits at most keeps n below 10^10, far inside qint64; refusing a leading zero gives
    // each number one spelling, so "extra01" is not 1.
    if (digits.size() > 10 || digits.front() == QLatin1Char('0'))
        return 0;
    qint64 n = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        // e.g. "Extra12": the digits give 1, then 12.
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// EngineDefinition

const QStringList &EngineDefinition::fieldKeys()
{
    // This order is the index order of the fields array and the write order of FIELDS.
    static const QStringList keys = {
        QStringLiteral("URL"),      QStringLiteral("TITLE"), QStringLiteral("DESC"),    QStringLiteral("CATEGORY"),
        QStringLiteral("KEYWORDS"), QStringLiteral("NAME"),  QStringLiteral("EMAIL"),   QStringLiteral("COMPANY"),
        QStringLiteral("FAX"),      QStringLiteral("PHONE"), QStringLiteral("COUNTRY"), QStringLiteral("ZIP"),
        QStringLiteral("STATE"),    QStringLiteral("CITY"),  QStringLiteral("ADDRESS"),
    };
    return keys;
}

QString EngineDefinition::field(const QString &key) const
{
    const int i = fieldIndex(key);
    return i < 0 ? QString() : fields[size_t(i)];
}

void EngineDefinition::setField(const QString &key, const QString &value)
{
    const int i = fieldIndex(key);
    // An unknown key is ignored.
    if (i >= 0)
        fields[size_t(i)] = value;
}

void EngineDefinition::save(const QString &path) const
{
    IniFile ini(path);

    ini.writeString(kSite, QStringLiteral("SITENAME"), siteName);
    ini.writeString(kSite, QStringLiteral("URL"), url);
    ini.writeString(kSite, QStringLiteral("METHOD"), method);
    ini.writeString(kSite, QStringLiteral("ACTION"), action);

    const QStringList &keys = fieldKeys();
    for (int i = 0; i < keys.size(); ++i)
        ini.writeString(kFields, keys.at(i), fields[size_t(i)]);

    for (int k = 0; k < Categories::Count; ++k)
        ini.writeString(kCategories, Categories::key(k), categories[size_t(k)]);

    // Entries numbered above the new count are left where they are; every
    // reader stops at the count.
    ini.writeString(kExtraFields, kExtraCount, QString::number(extras.size()));
    // Keys are written "extra1" up to "extraN", numbered from 1.
    for (int n = 1; n <= extras.size(); ++n)
        ini.writeString(kExtraFields, QStringLiteral("extra") + QString::number(n), extras.at(n - 1));

    ini.save();
}

EngineDefinition EngineDefinition::load(const QString &path)
{
    const IniFile ini(path);
    EngineDefinition def;

    def.siteName = ini.readString(kSite, QStringLiteral("SITENAME"));
    def.url = ini.readString(kSite, QStringLiteral("URL"));
    def.method = ini.readString(kSite, QStringLiteral("METHOD"));
    def.action = ini.readString(kSite, QStringLiteral("ACTION"));

    const QStringList &keys = fieldKeys();
    for (int i = 0; i < keys.size(); ++i)
        def.fields[size_t(i)] = ini.readString(kFields, keys.at(i));

    for (int k = 0; k < Categories::Count; ++k)
        def.categories[size_t(k)] = ini.readString(kCategories, Categories::key(k));

    // The editor's reading of the count: missing is 0, anything that is not a
    // whole number (the empty text included) is an error.
    const int count = strToInt(ini.readString(kExtraFields, kExtraCount, QStringLiteral("0")));
    // Numbers missing from the file are skipped: with extra1 and extra3 and count 3, extras holds
    // two values, and the next save writes them as extra1 and extra2.
    def.extras = EngineFile::extraEntries(ini, count);
    return def;
}

// ---------------------------------------------------------------------------
// EngineFile

namespace EngineFile {

QString pathFor(const QString &dataDir, const QString &engineName)
{
    // An invalid name gives an empty path, which prepare treats as no file.
    if (!Names::isValidEngineName(engineName))
        return QString();
    return dataDir + QLatin1Char('/') + engineName + QStringLiteral(".lmx");
}

int extraCount(const QString &countText)
{
    // Empty text, zero and negative numbers all give 0.
    if (countText.isEmpty())
        return 0;
    const int n = strToInt(countText);
    return n < 1 ? 0 : n;
}

QStringList extraEntries(const IniFile &ini, int count)
{
    QStringList entries;
    if (count < 1)
        return entries;
    // Walk the keys that are present rather than 1..count, so that a large
    // count costs nothing; the numbers come back in ascending order.
    std::map<qint64, QString> present;
    const QStringList keys = ini.keys(kExtraFields);
    for (const QString &key : keys) {
        const qint64 n = extraKeyNumber(key);
        // Numbers above count are ignored: count 2 with extra1, extra2 and extra5 keeps 1 and 2.
        if (n >= 1 && n <= count)
            present.emplace(n, QString());
    }
    // The map's ascending keys put the entries in number order, whatever order ini.keys returned.
    for (auto &entry : present) {
        entries.append(ini.readString(kExtraFields, QStringLiteral("Extra") + QString::number(entry.first)));
    }
    return entries;
}

bool splitPair(const QString &text, const QString &separator, QString &name, QString &value)
{
    name.clear();
    value.clear();
    // Both outputs are cleared first, so on false they are empty.
    if (text.isEmpty() || separator.isEmpty())
        return false;
    // The first occurrence splits: "a=b=c" with "=" gives name "a" and value "b=c".
    const int at = int(text.indexOf(separator));
    if (at < 0)
        return false;
    name = text.left(at);
    value = text.mid(at + separator.size());
    return true;
}

}  // namespace EngineFile

// ---------------------------------------------------------------------------
// CustomEngineList

namespace CustomEngineList {

QString path(const QString &dataDir)
{
    return dataDir + QStringLiteral("/custeng.lmx");
}

QStringList read(const QString &dataDir)
{
    const QString file = path(dataDir);
    // A missing list reads as empty rather than failing.
    if (!PlainList::exists(file))
        return QStringList();
    return PlainList::read(file);
}

void add(const QString &dataDir, const QString &name)
{
    // An empty name skips the check and is never appended, so add("") only rewrites the list,
    // creating it when missing.
    if (!name.isEmpty() && !Names::isValidDefinitionName(name))
        throw AppError(Names::refusedMessage(name));
    QStringList lines = read(dataDir);
    if (!name.isEmpty() && !lines.contains(name, Qt::CaseSensitive))
        lines.append(name);
    QDir().mkpath(dataDir);
    PlainList::write(path(dataDir), lines);
}

void remove(const QString &dataDir, const QString &name)
{
    const QString file = path(dataDir);
    // A missing list is left missing.
    if (!PlainList::exists(file))
        return;
    QStringList lines = PlainList::read(file);
    // Drops every line equal to the name, unlike DefinitionStore::remove, which drops only the
    // last.
    lines.removeAll(name);
    PlainList::write(file, lines);
}

}  // namespace CustomEngineList
