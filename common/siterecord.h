#pragma once
// One website as the user describes it on the Site Data tab.
#include <QString>
#include <QStringList>
#include <array>

struct SiteRecord
{
    QString forward;       // scheme box: "http://", "https://" or whatever was typed
    QString page;          // page address without the scheme
    QString title;
    QStringList desc;      // the description memo's lines
    QString category;
    std::array<QString, 18> keys;
    QString name, email, company, address, city, state, zip, country, phone, fax;

    QString fullUrl() const { return forward + page; }
    // The memo's lines joined, each followed by one blank.
    QString joinedDescription() const;
    // A stored description: one line, one trailing blank dropped (so that a save,
    // load and save again store the same text).
    static QStringList descriptionFromStored(const QString &stored);
    bool operator==(const SiteRecord &o) const;
};
