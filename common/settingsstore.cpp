/*
 * Wraps a QSettings object that stays inside one group for its whole life and makes value names
 * case-insensitive on top of it. Every read first maps the requested name to a stored spelling
 * through actualName. Every write removes other-case spellings, so one copy remains. Integers and
 * booleans are stored as decimal text and parsed back through strToIntDef, and sync turns a failed
 * write into an exception.
 */
#include "settingsstore.h"

#include "apperror.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace {
const QString kGroup = QStringLiteral("init");
}

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("Quillhq"), QStringLiteral("Lumaro")))
{
    // All later keys are relative to this group, so childKeys lists only its values.
    m_settings->beginGroup(kGroup);
}

SettingsStore::SettingsStore(const QString &iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
    m_settings->beginGroup(kGroup);
}

SettingsStore::~SettingsStore() = default;

// The stored name that matches `name` without regard to case: the exact
// spelling when it is there, otherwise the first other-case spelling, otherwise
// `name` itself.
QString SettingsStore::actualName(const QString &name) const
{
    const QStringList stored = m_settings->childKeys();
    if (stored.contains(name))
        return name;
    for (const QString &key : stored) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    }
    return name;
}

bool SettingsStore::contains(const QString &name) const
{
    return m_settings->contains(actualName(name));
}

QString SettingsStore::readString(const QString &name, const QString &def) const
{
    const QString key = actualName(name);
    if (!m_settings->contains(key))
        return def;
    const QVariant value = m_settings->value(key);
    // A hand-edited INI value holding an unquoted comma comes back as a list.
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    return value.toString();
}

int SettingsStore::readInteger(const QString &name, int def) const
{
    const QString key = actualName(name);
    if (!m_settings->contains(key))
        return def;
    // Goes back through readString so that a list-valued entry is joined first; text that is no
    // number, such as "yes", gives `def`.
    return strToIntDef(readString(key, QString()), def);
}

bool SettingsStore::readBool(const QString &name, bool def) const
{
    // A stored "1", "2" or "-1" reads as true and "0" as false; text that is no number falls back
    // to the default.
    return readInteger(name, def ? 1 : 0) != 0;
}

void SettingsStore::writeString(const QString &name, const QString &value)
{
    const QStringList stored = m_settings->childKeys();
    for (const QString &key : stored) {
        // Only other-case spellings are removed; the exact spelling is left for setValue to
        // overwrite.
        if (key != name && key.compare(name, Qt::CaseInsensitive) == 0)
            m_settings->remove(key);
    }
    m_settings->setValue(name, value);
}

void SettingsStore::writeInteger(const QString &name, int value)
{
    writeString(name, QString::number(value));
}

void SettingsStore::writeBool(const QString &name, bool value)
{
    // Stored as "1" and "0" so that readBool reads them back through readInteger.
    writeString(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::sync()
{
    m_settings->sync();
    // Only AccessError becomes an exception; any other status returns normally.
    if (m_settings->status() == QSettings::AccessError)
        throw AppError::cannotCreate(m_settings->fileName());
}
