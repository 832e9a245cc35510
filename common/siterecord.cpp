/*
 * Converts the description memo to and from its stored one-line form and compares records field by
 * field.
 */
#include "siterecord.h"

QString SiteRecord::joinedDescription() const
{
    QString joined;
    for (const QString &line : desc) {
        joined += line;
        // A blank follows every line, the last one too: {"a", "b"} gives "a b ", which
        // descriptionFromStored reads back as {"a b"}.
        joined += QLatin1Char(' ');
    }
    return joined;
}

QStringList SiteRecord::descriptionFromStored(const QString &stored)
{
    if (stored.isEmpty())
        return {};
    QString line = stored;
    // The writer puts one blank after every line; take that one back.
    if (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    return {line};
}

bool SiteRecord::operator==(const SiteRecord &o) const
{
    // Compares fullUrl() and not url, so a record with url unset equals one whose url is set to
    // scheme plus page.
    return forward == o.forward && page == o.page && fullUrl() == o.fullUrl() && title == o.title && desc == o.desc
        && category == o.category && keys == o.keys && name == o.name && email == o.email && company == o.company
        && address == o.address && city == o.city && state == o.state && zip == o.zip && country == o.country
        && phone == o.phone && fax == o.fax;
}
