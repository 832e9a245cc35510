#pragma once
// One website as the user describes it on the Site Data tab.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct SiteRecord
{
    QString forward;  // scheme box: "http://", "https://" or whatever was typed
    QString page;     // page address without the scheme
    // The full URL as the window shows it (its hidden `url`), which is rebuilt
    // from scheme and page only at certain moments and so may differ from
    // them; an empty text is an empty full URL. Unset (a record read from a
    // file, or built in code): the scheme followed by the page.
    std::optional<QString> url;
    QString title;
    QStringList desc;  // the description memo's lines
    QString category;
    std::array<QString, 18> keys;
    QString name, email, company, address, city, state, zip, country, phone, fax;

    QString fullUrl() const { return url ? *url : forward + page; }
    // The memo's lines joined, each followed by one blank.
    QString joinedDescription() const;
    // A stored description: one line, one trailing blank dropped (so that a save,
    // load and save again store the same text).
    static QStringList descriptionFromStored(const QString &stored);
    // Equal fields; the full URLs are compared as fullUrl() gives them.
    bool operator==(const SiteRecord &o) const;
};
