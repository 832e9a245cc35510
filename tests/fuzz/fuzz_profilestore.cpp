// The site-profile store: any four files and any last.lmx read; a profile
// loaded and saved again under its name loads back the same.
#include "apperror.h"
#include "fuzzsupport.h"
#include "profilestore.h"

namespace {

QString written(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// The record as the files hold it: a CR (a lone one, read from a file) in a
// value is written as a blank.
SiteRecord written(SiteRecord r)
{
    for (QString *value : {&r.forward, &r.page, &r.title, &r.category, &r.name, &r.email, &r.company, &r.address,
                           &r.city, &r.state, &r.zip, &r.country, &r.phone, &r.fax})
        *value = written(*value);
    for (QString &key : r.keys)
        key = written(key);
    for (QString &line : r.desc)
        line = written(line);
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Input: lmxplist.lmx, lmxurls.lmx, lmxprofiles.lmx, lmxurlsrev.lmx and
    // last.lmx, separated by "\n--\n".
    const QList<QByteArray> parts = Fuzz::pieces(Fuzz::bytes(data, size), 5);
    Fuzz::removeAll(QStringLiteral("profiles"));
    Fuzz::put(QStringLiteral("profiles/sites/lmxplist.lmx"), parts.at(0));
    Fuzz::put(QStringLiteral("profiles/sites/lmxurls.lmx"), parts.at(1));
    Fuzz::put(QStringLiteral("profiles/sites/lmxprofiles.lmx"), parts.at(2));
    Fuzz::put(QStringLiteral("profiles/sites/lmxurlsrev.lmx"), parts.at(3));
    Fuzz::put(QStringLiteral("profiles/sites/last.lmx"), parts.at(4));

    const ProfileStore store(Fuzz::scratch() + QStringLiteral("/profiles/sites"));
    FUZZ_CHECK(store.hasProfiles());
    const QStringList names = store.names();
    for (const QString &url : store.urls())
        store.profileForUrl(url);
    store.readLastSite();

    ProfileStore copy(Fuzz::scratch() + QStringLiteral("/profiles/copy"));
    for (const QString &name : names) {
        const ProfileStore::Loaded loaded = store.load(name);
        if (name.isEmpty())
            continue;
        copy.save(name, loaded.record);
        const SiteRecord expected = written(loaded.record);
        FUZZ_CHECK(copy.load(name).record == expected);
        // A CR in a name (a lone one, at the end of the names file) is
        // written as a blank, and the INI sections compare it so.
        const QString writtenName = written(name);
        FUZZ_CHECK(copy.names().contains(writtenName));
        FUZZ_CHECK(copy.load(writtenName).record == expected);
        if (!loaded.record.fullUrl().isEmpty())
            FUZZ_CHECK(copy.profileForUrl(loaded.record.fullUrl()) == writtenName);
    }
    return 0;
}
