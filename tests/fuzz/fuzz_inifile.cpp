// INI-style files: any file reads; a value written and saved reads back, and
// every other value stays as it was read.
#include "fuzzsupport.h"
#include "inifile.h"

#include <QPair>
#include <QVector>

namespace {

struct Entry
{
    QString section, key, value;
};

QVector<Entry> everything(const IniFile &ini)
{
    QVector<Entry> out;
    for (const QString &section : ini.sections()) {
        for (const QString &key : ini.keys(section))
            out.append({section, key, ini.readString(section, key, QStringLiteral("<none>"))});
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::put(QStringLiteral("ini/in.lmx"), Fuzz::bytes(data, size));
    QVector<Entry> before;
    QString target;
    {
        IniFile ini(path);
        FUZZ_CHECK(ini.fileExisted());
        FUZZ_CHECK(!ini.isModified());
        before = everything(ini);
        for (const Entry &e : before) {
            FUZZ_CHECK(ini.sectionExists(e.section));
            FUZZ_CHECK(ini.valueExists(e.section, e.key));
            FUZZ_CHECK(e.value != QLatin1String("<none>"));
        }
        // A new key in the first section (or a new section when there is none).
        const QStringList sections = ini.sections();
        target = sections.isEmpty() ? QStringLiteral("Fuzz") : sections.first();
        ini.writeString(target, QStringLiteral("FuzzKey\x01"), QStringLiteral("written value"));
        FUZZ_CHECK(ini.readString(target, QStringLiteral("fuzzkey\x01")) == QLatin1String("written value"));
        ini.save();
    }
    const IniFile again(path);
    FUZZ_CHECK(again.readString(target, QStringLiteral("FUZZKEY\x01")) == QLatin1String("written value"));
    for (const Entry &e : before) {
        if (e.key.compare(QStringLiteral("FuzzKey\x01"), Qt::CaseInsensitive) == 0)
            continue;  // the file's own copy of the written key
        FUZZ_CHECK(again.readString(e.section, e.key, QStringLiteral("<none>")) == e.value);
    }
    return 0;
}
