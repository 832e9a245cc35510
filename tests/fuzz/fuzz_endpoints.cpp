// Endpoints: any file loads; every value it yields has its key's form and is
// one the HTTP client can send to (its URL parses, a host keeps to the DNS
// limits); a value the check accepts passes the client's URL check too.
#include "endpoints.h"
#include "fuzzsupport.h"

#include <QUrl>

namespace {

// The HTTP client's own reading of a request URL.
bool clientTakes(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool isHostKey(const QString &key)
{
    return !key.endsWith(QLatin1String("Segment")) && key != QLatin1String("SignUpForm")
        && key != QLatin1String("UpdateArchive");
}

void checkDnsLimits(const QString &name)
{
    FUZZ_CHECK(name.size() <= 253);
    for (const QString &label : name.split(QLatin1Char('.')))
        FUZZ_CHECK(label.size() >= 1 && label.size() <= 63);
}

void checkValue(const QString &key, const QString &value)
{
    if (key.endsWith(QLatin1String("Segment"))) {
        FUZZ_CHECK(value.size() == 40);
        return;
    }
    if (!isHostKey(key)) {
        FUZZ_CHECK(clientTakes(value));
        const QString host = QUrl(value).host();
        if (!host.contains(QLatin1Char(':')))
            checkDnsLimits(host);
        return;
    }
    FUZZ_CHECK(clientTakes(QStringLiteral("http://") + value + QStringLiteral("/add?x=1")));
    if (!value.startsWith(QLatin1Char('[')))
        checkDnsLimits(value.section(QLatin1Char(':'), 0, 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw = Fuzz::bytes(data, size);
    const QStringList keys = Endpoints::keys();

    // The first byte picks a key, the rest is its value.
    if (!raw.isEmpty()) {
        const QString key = keys.at(uchar(raw.at(0)) % keys.size());
        const QString value = QString::fromUtf8(raw.mid(1));
        if (Endpoints::isValidValue(key, value))
            checkValue(key, value);
    }

    // The whole input as data/endpoints.lmx.
    Fuzz::put(QStringLiteral("endpoints/endpoints.lmx"), raw);
    const Endpoints loaded = Endpoints::load(Fuzz::scratch() + QStringLiteral("/endpoints"));
    for (const QString &key : keys) {
        const QString value = loaded.value(key);
        FUZZ_CHECK(Endpoints::isValidValue(key, value));
        checkValue(key, value);
    }
    return 0;
}
