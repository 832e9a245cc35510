/*
 * Loads the profile named by the name field from the sites-folder store and puts its record into
 * the target form when the OK slot runs.
 */
#include "lprofile.h"

#include "profilestore.h"
#include "testsite.h"

Tsiteload::Tsiteload(const QString &sitesDir, Tform1 *target, QObject *parent)
    : QObject(parent), m_sitesDir(sitesDir), m_target(target)
{
    setObjectName(QStringLiteral("siteload"));
}

void Tsiteload::BitBtn1Click()
{
    const ProfileStore store(m_sitesDir);
    m_target->setRecord(store.load(m_name).record);
}
