#pragma once
// The main program's settings: QSettings (organization "Quillhq", application
// "Lumaro"), group "init". Value names compare without regard to case: a value
// stored as "EMBERNAME" is read as "embername", and writing replaces it so that
// one copy remains.
#include <QString>
#include <memory>

class QSettings;

class SettingsStore
{
public:
    SettingsStore();                                 // the user's settings
    explicit SettingsStore(const QString &iniPath);  // tests: an INI file in place of the user's settings
    ~SettingsStore();

    bool contains(const QString &name) const;
    QString readString(const QString &name, const QString &def) const;
    // Decimal or "0x" hexadecimal; default when missing or no number.
    int readInteger(const QString &name, int def) const;
    // A whole number, anything other than 0 meaning yes.
    bool readBool(const QString &name, bool def) const;
    void writeString(const QString &name, const QString &value);
    void writeInteger(const QString &name, int value);
    void writeBool(const QString &name, bool value);
    // Writes pending changes; throws AppError::cannotCreate when the settings
    // file cannot be written.
    void sync();

private:
    QString actualName(const QString &name) const;
    std::unique_ptr<QSettings> m_settings;
};
