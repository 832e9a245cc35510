// The text decoder: any bytes give well-formed text, and text written by the
// encoder reads back unchanged, its lines included.
#include "fuzzsupport.h"
#include "names.h"
#include "textcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw = Fuzz::bytes(data, size);

    const QString text = TextCodec::decode(raw);
    FUZZ_CHECK(Names::isWellFormed(text));
    FUZZ_CHECK(text.size() <= raw.size());
    FUZZ_CHECK(TextCodec::decode(TextCodec::encode(text)) == text);

    const QStringList lines = TextCodec::splitLines(text);
    for (const QString &line : lines)
        FUZZ_CHECK(!line.contains(QLatin1Char('\n')));
    FUZZ_CHECK(TextCodec::splitLines(TextCodec::decode(TextCodec::joinLines(lines))) == lines);

    // Text from anywhere (lone surrogates included) still encodes and decodes
    // without fault; well-formed text comes back whole.
    const QString any = Fuzz::utf16(raw);
    const QString back = TextCodec::decode(TextCodec::encode(any));
    FUZZ_CHECK(Names::isWellFormed(back));
    if (Names::isWellFormed(any))
        FUZZ_CHECK(back == any);
    return 0;
}
