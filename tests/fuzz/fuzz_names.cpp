// Name checks: a name that passes is written to the names file and given to
// the file system as the same bytes, fits a file name, reads back unchanged
// and stays inside its folder; the refusal message is one well-formed line.
#include "fuzzsupport.h"
#include "namedlists.h"
#include "names.h"
#include "textcodec.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw = Fuzz::bytes(data, size);
    const QString dir = Fuzz::scratch() + QStringLiteral("/names");
    const NamedListStore engines = NamedListStore::engineLists(dir);
    const NamedListStore batches = NamedListStore::batchLists(dir);

    for (const QString &name : {Fuzz::utf16(raw), QString::fromUtf8(raw)}) {
        const bool plain = Names::isPlainFileName(name);
        if (!plain) {
            FUZZ_CHECK(!Names::isValidEngineListName(name));
            FUZZ_CHECK(!Names::isValidBatchListName(name));
            FUZZ_CHECK(!Names::isValidEngineName(name));
            FUZZ_CHECK(!Names::isValidDefinitionName(name));
        } else {
            FUZZ_CHECK(Names::isWellFormed(name));
            // The file system gets the UTF-8 the names file holds.
            FUZZ_CHECK(QFile::encodeName(name) == name.toUtf8());
            FUZZ_CHECK(QFile::encodeName(name).size() <= Names::MaxNameBytes);
            FUZZ_CHECK(TextCodec::splitLines(TextCodec::decode(TextCodec::joinLines({name}))) == QStringList{name});
            FUZZ_CHECK(!name.contains(QLatin1Char('/')) && !name.contains(QChar(0)));
        }
        for (const NamedListStore *store : {&engines, &batches}) {
            const QString path = store->itemsPath(name);
            FUZZ_CHECK(path.isEmpty() == !store->isValidName(name));
            if (!path.isEmpty())
                FUZZ_CHECK(QFileInfo(path).absolutePath() == QFileInfo(dir).absoluteFilePath());
        }
        const QString message = Names::refusedMessage(name);
        FUZZ_CHECK(Names::isWellFormed(message));
        FUZZ_CHECK(!message.contains(QLatin1Char('\r')) && !message.contains(QLatin1Char('\n')));
    }
    return 0;
}
