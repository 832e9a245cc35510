// Engine definition files: any file loads or is refused with the conversion
// error; a loaded definition saved again loads back the same; the request
// builder builds from any definition whose extras count is a number.
#include "apperror.h"
#include "endpoints.h"
#include "enginedefinition.h"
#include "fuzzsupport.h"
#include "siterecord.h"
#include "submissionrequest.h"

namespace {

QString written(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char(' '));
}

EngineDefinition asWritten(EngineDefinition d)
{
    d.siteName = written(d.siteName);
    d.url = written(d.url);
    d.method = written(d.method);
    d.action = written(d.action);
    for (QString &f : d.fields)
        f = written(f);
    for (QString &c : d.categories)
        c = written(c);
    for (QString &e : d.extras)
        e = written(e);
    return d;
}

bool same(const EngineDefinition &a, const EngineDefinition &b)
{
    return a.siteName == b.siteName && a.url == b.url && a.method == b.method && a.action == b.action
        && a.fields == b.fields && a.categories == b.categories && a.extras == b.extras;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::removeAll(QStringLiteral("def"));
    const QString path = Fuzz::put(QStringLiteral("def/data/Fuzz Engine.lmx"), Fuzz::bytes(data, size));

    bool loaded = false;
    EngineDefinition def;
    try {
        def = EngineDefinition::load(path);
        loaded = true;
    } catch (const AppError &) {}
    if (loaded) {
        const QString copy = Fuzz::scratch() + QStringLiteral("/def/copy.lmx");
        def.save(copy);
        FUZZ_CHECK(same(EngineDefinition::load(copy), asWritten(def)));
    }

    // The request builder reads the same file by the engine's name.
    SiteRecord site;
    site.forward = QStringLiteral("http://");
    site.page = QStringLiteral("www.example.org/");
    site.title = QStringLiteral("T\u00e9st & = +");
    // Its reading of the extras count is the main program's: an empty count
    // is 0, where the editor refuses it; any other count that the editor
    // refuses, the builder refuses too.
    SubmissionRequest request;
    try {
        const auto outcome = RequestBuilder::build(Fuzz::scratch() + QStringLiteral("/def/data"),
                                                   QStringLiteral("Fuzz Engine"), site, Endpoints(), request);
        FUZZ_CHECK(outcome == RequestBuilder::Outcome::Built);
        FUZZ_CHECK(request.body.isEmpty() || request.body.endsWith('&'));
    } catch (const AppError &) {
        FUZZ_CHECK(!loaded);
    }
    return 0;
}
