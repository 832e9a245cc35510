#pragma once
// The keyword page of the Page Builder tab: a black page that carries the
// site's description and keywords in its META tags, a hidden field and four
// runs of text in the background colour, shows the title, the description and
// a link to the home page, and may forward the visitor there by a script.
//
// Every value is escaped for where it stands: "&", "<", ">" and '"' as
// entities in text and attributes; "\", '"', "<" and line breaks as escapes
// inside the script's strings; non-ASCII characters as numeric character
// references (as \u escapes inside the script). Plain text without those
// characters goes into the page as typed. Lines end with CR LF.
#include "siterecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace KeywordPage {

// What the tab's edits hold.
struct Fields
{
    QString title;
    std::array<QString, 16> keys;  // keywords 1 to 16
    QString description;
    QString homeUrl = QStringLiteral("http://");  // the page links (and forwards) here
    QString image;                                // optional image name, beside the page on the server
    bool forward = false;                         // forward the visitor to homeUrl by a script
};

// Entering the tab: title, keywords 1 to 16 and description are taken from
// the site record (keywords 17 and 18 are not used); the home page, the image
// and the forwarding choice stay as they were. The description's lines are
// joined by one blank, since the edit holds one line.
Fields refilled(const Fields &current, const SiteRecord &site);

// Why a page is not generated.
struct Refusal
{
    enum class Kind { None, MissingTitle, MissingHomePage };
    Kind kind = Kind::None;
    QString text;  // the message shown
    bool refused() const { return kind != Kind::None; }
};

// The checks before anything is asked or written, in this order: a title
// must be given; the home page must not be left at "http://", nor be empty
// (a forwarding page would then reload itself for ever).
Refusal check(const Fields &fields);

// The page's lines, without line ends. makerHomeUrl goes into the credit line.
QStringList lines(const Fields &fields, const QString &makerHomeUrl);
// The whole file: each line followed by CR LF.
QByteArray page(const Fields &fields, const QString &makerHomeUrl);

// Escaping, as used in the page.
QString htmlEscaped(const QString &text);    // text and attribute values
QString scriptEscaped(const QString &text);  // inside a double-quoted script string

// The save dialog the page is chosen with.
struct SaveChoice
{
    QString title;          // "Save Page to your Web Server"
    QString filter;         // "HTML files|*.HTM;*.HTML"
    QString defaultSuffix;  // "HTM"
    QString fileName;       // "siteindex.htm"
};
SaveChoice saveChoice();

// "An HTML file named: <path> has been created.  Make sure ..."
QString createdMessage(const QString &path);

// One press of "Generate": the checks, the file choice (an empty answer is a
// cancel), then the page written whole and atomically (a failed write leaves
// any old file as it was).
struct Outcome
{
    enum class Kind { Refused, Cancelled, Written, WriteFailed };
    Kind kind = Kind::Cancelled;
    QString text;  // the message to show (none when cancelled)
    QString path;  // the file chosen
};
using ChoosePath = std::function<QString(const SaveChoice &)>;
Outcome generate(const Fields &fields, const QString &makerHomeUrl, const ChoosePath &choosePath);

}  // namespace KeywordPage
