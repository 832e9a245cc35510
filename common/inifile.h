#pragma once
// INI-style file held in memory. Section and key names compare without regard
// to case and are not trimmed; a missing section or key gives the caller's
// default, "KEY=" gives the empty text. A new key goes to the end of its section,
// a new section to the end of the file, an existing key is replaced where it
// stands. Lines that are no key line are kept as they are. Values are kept whole;
// a CR or LF inside a name or value is written as a blank. save() writes the file
// atomically and only when something changed; nothing is written otherwise (not
// on destruction either). Of two sections with the same name the first is the
// one read and written; eraseSection removes both.
#include <QString>
#include <QStringList>
#include <memory>

class IniFile
{
public:
    // Reads the file when it exists; throws AppError::cannotOpen when it exists
    // but cannot be read (so a later save cannot replace what was never read).
    explicit IniFile(const QString &path);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    QString path() const;
    bool fileExisted() const;  // the file was there when opened

    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;  // in file order
    QStringList keys(const QString &section) const;
    void eraseSection(const QString &section);
    void deleteKey(const QString &section, const QString &key);

    bool isModified() const;
    // Writes the file when modified; throws AppError::cannotCreate on failure
    // (the old file stays as it was).
    void save();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
