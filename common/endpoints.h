#pragma once
// Hosts the installation data names for the engines and the maker:
// data/endpoints.lmx, one [Endpoints] section of key=value lines.
//
// Host keys hold host[:port] without a scheme (callers put "http://" in front):
// the eighteen built-in engines under their engine names, the ranking hosts
// "Rank...", the search-check hosts "Search..." and the maker's web server
// "MakerWeb". "AnzwersSegment" and "RankHotBotSegment" hold 40-character path
// segments; "SignUpForm" and "UpdateArchive" hold whole http(s) URLs.
#include <QString>
#include <QStringList>
#include <QMap>

class Endpoints
{
public:
    Endpoints() = default;
    // Missing file, missing key, empty value or a value of the wrong form:
    // the built-in default. Throws AppError::cannotOpen for an unreadable file.
    static Endpoints load(const QString &dataDir);
    // e.g. value("Infoseek") -> "www.infoseek.com"; defaults when missing.
    QString value(const QString &key) const;
    // "http://" + value(key), for the host keys.
    QString httpBase(const QString &key) const;
    // The maker's home page, httpBase("MakerWeb") + "/home.htm", and the
    // program's, httpBase("MakerWeb") + "/lumaro/home.htm".
    QString makerHomePage() const;
    QString productHomePage() const;
    void set(const QString &key, const QString &value);
    // Writes every known key (current values) to data/endpoints.lmx.
    void save(const QString &dataDir) const;

    static QMap<QString, QString> defaults();
    static QStringList keys();  // every known key, in the shipped file's order
    static QString path(const QString &dataDir);
    // Whether `value` has the form its key needs (host, segment or URL), with
    // a host the HTTP client can send to (DNS limits: labels of at most 63
    // characters, names of at most 253).
    static bool isValidValue(const QString &key, const QString &value);

private:
    QMap<QString, QString> m_values;  // keys compared without case (stored lower case)
};
