#pragma once
// The data-version notice: data/lmversion.lmx ([VERSION] version=...) names
// the program version the installed data announce. When it is not this
// program's version the user is told once where to get that version, and the
// file is set to this program's version so that the notice does not come
// again. Other sections and keys of the file stay as they are.
#include "inifile.h"

#include <QString>

class Endpoints;

class VersionNotice
{
public:
    // Reads the file of `dataDir` (a missing file names no version); throws
    // AppError::cannotOpen when it exists but cannot be read.
    explicit VersionNotice(const QString &dataDir);

    // The version this program is: "2.35".
    static QString currentVersion();
    // The version the file names, as it stands (not trimmed).
    QString announcedVersion() const { return m_announced; }
    // Whether the notice is to be shown: the file names another version.
    bool due() const;
    // The notice, naming the maker's web server ("MakerWeb") and the version announced.
    QString message(const Endpoints &endpoints) const;
    // The file := this program's version. Throws AppError::cannotCreate when
    // it cannot be written.
    void markShown();

private:
    IniFile m_ini;
    QString m_announced;
};
