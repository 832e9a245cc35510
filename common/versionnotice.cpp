/*
 * Reads the version that data/lmversion.lmx announces when constructed, compares it with this
 * program's fixed version, words the notice and writes this program's version back to the file.
 */
#include "versionnotice.h"

#include "endpoints.h"

namespace {

const QString kSection = QStringLiteral("VERSION");
const QString kKey = QStringLiteral("version");

}  // namespace

VersionNotice::VersionNotice(const QString &dataDir) : m_ini(dataDir + QStringLiteral("/lmversion.lmx"))
{
    m_announced = m_ini.readString(kSection, kKey, QString());
}

QString VersionNotice::currentVersion()
{
    return QStringLiteral("2.35");
}

bool VersionNotice::due() const
{
    // Exact comparison, untrimmed: an absent key reads as empty, which differs too.
    return m_announced != currentVersion();
}

QString VersionNotice::message(const Endpoints &endpoints) const
{
    return QStringLiteral("You are running an outdated version of Lumaro.  Please visit Quillmark HQ at ")
        + endpoints.httpBase(QStringLiteral("MakerWeb")) + QStringLiteral(" to get version ") + m_announced
        + QStringLiteral(".  This message will display only once.");
}

void VersionNotice::markShown()
{
    // m_announced is left unchanged, so due() on this object still answers as before.
    m_ini.writeString(kSection, kKey, currentVersion());
    m_ini.save();
}
