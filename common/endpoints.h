#pragma once
// Hosts the installation data names for the engines and the maker:
// data/endpoints.lmx, one [Endpoints] section of key=value lines.
#include <QString>
#include <QMap>

class Endpoints
{
public:
    Endpoints() = default;
    static Endpoints load(const QString &dataDir);   // missing file: built-in defaults
    // e.g. value("Infoseek") -> "http://addurl.infoseek.example"; defaults when missing.
    QString value(const QString &key) const;
    void set(const QString &key, const QString &value);
    static QMap<QString, QString> defaults();
private:
    QMap<QString, QString> m_values;   // keys compared without case (stored lower case)
};
