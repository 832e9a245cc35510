// Plain list files: any file reads; what is written reads back as written,
// a CR or LF inside an entry turned into a blank.
#include "fuzzsupport.h"
#include "plainlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString in = Fuzz::put(QStringLiteral("plain/in.lmx"), Fuzz::bytes(data, size));
    const QStringList entries = PlainList::read(in);
    for (const QString &entry : entries)
        FUZZ_CHECK(!entry.contains(QLatin1Char('\n')));

    const QString out = Fuzz::scratch() + QStringLiteral("/plain/out.lmx");
    PlainList::write(out, entries);
    QStringList expected = entries;
    for (QString &entry : expected)
        entry.replace(QLatin1Char('\r'), QLatin1Char(' '));
    FUZZ_CHECK(PlainList::read(out) == expected);
    return 0;
}
