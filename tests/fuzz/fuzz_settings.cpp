// Settings read from a file of any content: strings, whole numbers and yes/no
// values come out as their defaults or as what the file says, never a fault.
#include "apperror.h"
#include "fuzzsupport.h"
#include "settingsstore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char *const names[] = {"proxyport", "TimeOut", "embername", "sound1", "firstuse"};
    // The input gives the values of five settings (separated by "\n--\n");
    // the last piece goes in whole, as more lines of the file.
    const QList<QByteArray> parts = Fuzz::pieces(Fuzz::bytes(data, size), 6);
    QByteArray file("[init]\n");
    for (int i = 0; i < 5; ++i)
        file += QByteArray(names[i]) + '=' + parts.at(i) + '\n';
    file += parts.at(5);
    const QString path = Fuzz::put(QStringLiteral("settings/lumaro.ini"), file);

    const SettingsStore settings(path);
    for (const char *name : names) {
        const QString key = QString::fromLatin1(name).toUpper();
        const QString text = settings.readString(key, QStringLiteral("<default>"));
        if (!settings.contains(key)) {
            FUZZ_CHECK(text == QLatin1String("<default>"));
            FUZZ_CHECK(settings.readInteger(key, 42) == 42);
            continue;
        }
        FUZZ_CHECK(settings.readInteger(key, 42) == strToIntDef(text, 42));
        FUZZ_CHECK(settings.readBool(key, true) == (strToIntDef(text, 1) != 0));
    }
    return 0;
}
