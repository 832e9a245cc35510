#pragma once
// The Search tab's site check: an engine's own result page for a site address
// or for keywords, opened in the browser. The address is the engine's host
// (data/endpoints.lmx, "Search..." keys) followed by its fixed path and query
// with the text put in as typed: the browser decides how to send it.
#include "endpoints.h"

#include <QList>
#include <QString>

#include <optional>

namespace SearchCheck {

// In the order of the tab's radio buttons.
enum class Engine { InfoSeek, Yahoo, AltaVista, Lycos, AolNetFind, Excite, HotBot, WebCrawler };

const QList<Engine> &engines();
QString caption(Engine engine);      // "InfoSeek", "Yahoo", ... "Web Crawler"
QString endpointKey(Engine engine);  // "SearchInfoSeek", ... "SearchWebCrawler"

// "http://" + host + path and query with `text` in its place.
QString resultPageUrl(const Endpoints &endpoints, Engine engine, const QString &text);
// With no engine chosen there is nothing to open.
std::optional<QString> resultPageUrl(const Endpoints &endpoints, std::optional<Engine> engine, const QString &text);

}  // namespace SearchCheck
