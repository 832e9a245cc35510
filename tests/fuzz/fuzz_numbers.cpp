// Whole numbers as the class library reads them (settings, extras counts):
// any text gives a number or the conversion error, never anything else, and a
// number written out reads back as itself.
#include "apperror.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw = Fuzz::bytes(data, size);
    for (const QString &text : {QString::fromUtf8(raw), Fuzz::utf16(raw)}) {
        bool converted = false;
        int value = 0;
        try {
            value = strToInt(text);
            converted = true;
        } catch (const AppError &e) {
            FUZZ_CHECK(e.message() == QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
        FUZZ_CHECK(strToIntDef(text, 7) == (converted ? value : 7));
        FUZZ_CHECK(strToIntDef(text, -7) == (converted ? value : -7));
        if (converted) {
            FUZZ_CHECK(strToInt(QString::number(value)) == value);
            FUZZ_CHECK(!text.isEmpty());
        }
    }
    return 0;
}
