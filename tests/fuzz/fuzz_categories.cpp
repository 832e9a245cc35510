// The category table: any text (a line of categories.lmx, a site's category)
// looks up to a key in range, and only the table's own texts to their own keys.
#include "categories.h"
#include "fuzzsupport.h"
#include "plainlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw = Fuzz::bytes(data, size);
    QStringList texts = PlainList::read(Fuzz::put(QStringLiteral("categories.lmx"), raw));
    texts.append(Fuzz::utf16(raw));
    texts.append(QString::fromUtf8(raw));
    for (const QString &text : texts) {
        const int index = Categories::lookup(text);
        FUZZ_CHECK(index >= 0 && index < Categories::Count);
        FUZZ_CHECK(index == 0 || Categories::text(index) == text);
        FUZZ_CHECK(Categories::key(index) == QString::number(index));
        bool isNumber = false;
        const int n = text.toInt(&isNumber);
        if (isNumber && (n < 0 || n >= Categories::Count))
            FUZZ_CHECK(Categories::text(n).isEmpty());
    }
    return 0;
}
