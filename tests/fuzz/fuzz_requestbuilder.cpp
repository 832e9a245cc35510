// Form encoding of site data: only the characters a form value may carry go
// out, and decoding the result gives the UTF-8 of the text back.
#include "fuzzsupport.h"
#include "siterecord.h"
#include "submissionrequest.h"

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw = Fuzz::bytes(data, size);
    const QString text = QString::fromUtf8(raw);
    const QByteArray encoded = RequestBuilder::formEncode(text);

    QByteArray decoded;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded.at(i);
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%') {
            FUZZ_CHECK(i + 2 < encoded.size());
            const int hi = hexValue(encoded.at(i + 1));
            const int lo = hexValue(encoded.at(i + 2));
            FUZZ_CHECK(hi >= 0 && lo >= 0);
            decoded += char(hi * 16 + lo);
            i += 2;
        } else {
            FUZZ_CHECK((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*'
                       || c == '-' || c == '.' || c == '_');
            decoded += c;
        }
    }
    FUZZ_CHECK(decoded == text.toUtf8());

    // A stored description comes back as the one line that was saved.
    SiteRecord site;
    site.desc = SiteRecord::descriptionFromStored(text);
    FUZZ_CHECK(site.desc.size() <= 1);
    if (!text.isEmpty()) {
        SiteRecord again;
        again.desc = SiteRecord::descriptionFromStored(site.joinedDescription());
        FUZZ_CHECK(again.desc == site.desc);
    }
    return 0;
}
