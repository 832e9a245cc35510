#pragma once
// The program's base folder in a temporary folder, built from a layout that
// says what it holds at the start. Every test that needs a base folder makes
// it here.
//
//   BaseFolder base(BaseLayout::installed());                 // past the first use
//   BaseFolder base(BaseLayout::signedUp().withEngineEndpoints("Alpha=" + host));
//   BaseFolder base(BaseLayout::firstUse());                  // no settings yet
//   base.write("sites/Mine.lmx", crlf({"Excite"}));
#include "settingsstore.h"
#include "testfiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <utility>

// The maker's host in the endpoints a base folder is given.
inline const char *const kMaker = "maker.test.invalid";

// What a base folder holds before the program starts. Start from one of the
// named layouts and add to it; each with...() returns the layout itself.
struct BaseLayout
{
    using Settings = QList<QPair<QString, QString>>;

    // data/ files copied from the installation's data, in this order.
    QStringList installedData;
    // data/endpoints.lmx written with these engine lines and the maker's test
    // host after them (in place of any installed copy).
    std::optional<QByteArray> engineEndpoints;
    // data/lmversion.lmx naming the version this program is.
    bool currentVersion = false;
    // data/sites.lmx written with these lines (in place of any installed copy).
    std::optional<QByteArray> engineList;
    // An empty sites/ folder.
    bool sitesFolder = false;
    // Settings written as the program writes them, in order; none: no settings file.
    std::optional<Settings> settings;

    // Only an empty data/ folder.
    static BaseLayout empty() { return BaseLayout(); }

    // A first start: the installation's categories and engines, endpoints
    // naming the maker's test host, no settings.
    static BaseLayout firstUse()
    {
        BaseLayout l;
        l.installedData = QStringList{QStringLiteral("categories.lmx"), QStringLiteral("sites.lmx")};
        l.engineEndpoints = QByteArray();
        return l;
    }

    // A first start after which the sign-up was done: the current data
    // version and the settings saying so.
    static BaseLayout signedUp()
    {
        BaseLayout l = firstUse();
        l.currentVersion = true;
        l.settings = Settings{{QStringLiteral("FirstTime"), QStringLiteral("0")}};
        return l;
    }

    // As installed and past the first use: the installation's categories,
    // engines, endpoints and data version, an empty sites folder.
    static BaseLayout installed()
    {
        BaseLayout l;
        l.installedData = QStringList{QStringLiteral("categories.lmx"), QStringLiteral("sites.lmx"),
                                      QStringLiteral("endpoints.lmx"), QStringLiteral("lmversion.lmx")};
        l.sitesFolder = true;
        l.settings = Settings{{QStringLiteral("FirstTime"), QStringLiteral("0")}};
        return l;
    }

    // The installation's category and engine lists and its data version only.
    static BaseLayout installedLists()
    {
        BaseLayout l;
        l.installedData =
            QStringList{QStringLiteral("categories.lmx"), QStringLiteral("sites.lmx"), QStringLiteral("lmversion.lmx")};
        return l;
    }

    BaseLayout withEngineEndpoints(const QByteArray &engineLines) &&
    {
        engineEndpoints = engineLines;
        return std::move(*this);
    }
    BaseLayout withEngineList(const QByteArray &lines) &&
    {
        engineList = lines;
        return std::move(*this);
    }
    BaseLayout withSettings(const Settings &more) &&
    {
        settings = settings.value_or(Settings()) + more;
        return std::move(*this);
    }
    BaseLayout withSitesFolder() &&
    {
        sitesFolder = true;
        return std::move(*this);
    }
};

class BaseFolder
{
public:
    using Settings = BaseLayout::Settings;

    explicit BaseFolder(const BaseLayout &layout = BaseLayout::empty())
    {
        QDir().mkpath(path(QStringLiteral("data")));
        copyData(layout.installedData);
        if (layout.engineEndpoints)
            writeEndpoints(*layout.engineEndpoints);
        if (layout.currentVersion)
            writeCurrentVersion();
        if (layout.engineList)
            write(QStringLiteral("data/sites.lmx"), *layout.engineList);
        if (layout.sitesFolder)
            QDir().mkpath(sites());
        if (layout.settings)
            storeSettings(*layout.settings);
    }
    BaseFolder(const BaseFolder &) = delete;
    BaseFolder &operator=(const BaseFolder &) = delete;

    QString root() const { return m_dir.path(); }
    QString path(const QString &rel) const { return m_dir.path() + QLatin1Char('/') + rel; }
    QString sites() const { return path(QStringLiteral("sites")); }
    QString iniPath() const { return path(QStringLiteral("settings/lumaro.ini")); }

    void write(const QString &rel, const QByteArray &bytes) const { writeBytes(path(rel), bytes); }
    // The bytes of a file; empty when it cannot be read.
    QByteArray read(const QString &rel) const { return readBytesOrEmpty(path(rel)); }
    bool exists(const QString &rel) const { return QFileInfo::exists(path(rel)); }
    void remove(const QString &rel) const { QFile::remove(path(rel)); }

    // data/<name> copied from the installation's data, over any copy there.
    void copyData(const QStringList &names) const
    {
        for (const QString &name : names) {
            const QString target = path(QStringLiteral("data/") + name);
            QFile::remove(target);
            if (!QFile::copy(QStringLiteral(LUMARO_DATA_DIR "/") + name, target))
                qFatal("cannot copy %s from the installation data", qPrintable(name));
        }
    }

    // data/endpoints.lmx: the lines given ("<engine>=<host>\r\n"), then the
    // maker's test host.
    void writeEndpoints(const QByteArray &engineLines = QByteArray()) const
    {
        write(QStringLiteral("data/endpoints.lmx"),
              "[Endpoints]\r\n" + engineLines + "MakerWeb=" + QByteArray(kMaker) + "\r\n");
    }

    // data/lmversion.lmx naming the version this program is.
    void writeCurrentVersion() const { write(QStringLiteral("data/lmversion.lmx"), "[VERSION]\r\nversion=2.35\r\n"); }

    // Settings written as the program writes them, in the order given.
    void storeSettings(const Settings &values) const
    {
        SettingsStore store(iniPath());
        for (const auto &v : values)
            store.writeString(v.first, v.second);
        store.sync();
    }

    // The settings as written: group "init", name -> value.
    QMap<QString, QString> storedSettings() const
    {
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("init"));
        QMap<QString, QString> values;
        const QStringList keys = ini.childKeys();
        for (const QString &k : keys)
            values.insert(k, ini.value(k).toString());
        return values;
    }

    // data/<name>.lmx with the given SITE values and the raw lines of its
    // Fields section (and of further sections after it).
    void definition(const QString &name, const QString &method, const QString &action,
                    const QByteArray &fields = "URL=u\r\n", const QByteArray &more = QByteArray(),
                    const QString &addUrl = QStringLiteral("http://add.example/addurl.html")) const
    {
        write(QStringLiteral("data/") + name + QStringLiteral(".lmx"),
              "[SITE]\r\nSITENAME=" + name.toUtf8() + "\r\nURL=" + addUrl.toUtf8() + "\r\nMETHOD=" + method.toUtf8()
                  + "\r\nACTION=" + action.toUtf8() + "\r\n[FIELDS]\r\n" + fields + more);
    }

private:
    QTemporaryDir m_dir;
};
