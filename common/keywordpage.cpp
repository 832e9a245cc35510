/*
 * Builds the keyword page from the tab's fields and writes it to a file. generate calls check
 * first, then asks the caller's ChoosePath for a file, then passes page() to
 * TextCodec::writeFileAtomic. page() converts each line of lines() to Latin-1 and ends it with CR
 * LF; the conversion loses nothing because every field goes through htmlEscaped or scriptEscaped,
 * and both emit only ASCII. refilled is used apart from this path: it copies a site record's
 * title, first sixteen keywords and description into the fields.
 */
#include "keywordpage.h"

#include "apperror.h"
#include "textcodec.h"

namespace KeywordPage {

namespace {

// Fields::homeUrl starts as this same text, so check treats an untouched home page edit as no home
// page. The comparison is exact, so only this spelling is refused.
const QString kNoHomePage = QStringLiteral("http://");

// The code point at i (a surrogate pair taken whole), and how many UTF-16
// units it spans. A lone surrogate is the replacement character.
char32_t codePointAt(const QString &text, qsizetype i, int *units)
{
    const char16_t u = text.at(i).unicode();
    *units = 1;
    // A high surrogate followed by a low one is one code point over two units: D83D DE00 gives
    // U+1F600. Any other surrogate, such as a high one at the end of the text or a low one on its
    // own, yields U+FFFD over one unit, so the caller always moves forward.
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
        *units = 2;
        return QChar::surrogateToUcs4(u, text.at(i + 1).unicode());
    }
    if (QChar::isSurrogate(u))
        return 0xFFFD;
    return u;
}

// Escapes keys[from] through keys[to], both ends included, with the separator between them. Empty
// keywords keep their separators, so keys "a", "" and "c" give "a, , c".
QString joined(const std::array<QString, 16> &keys, int from, int to, const QString &separator)
{
    QString out;
    for (int i = from; i <= to; ++i) {
        if (i > from)
            out += separator;
        out += htmlEscaped(keys[size_t(i)]);
    }
    return out;
}

// Title, description and keywords 1 to 16, joined by one blank each.
QString keywordRun(const Fields &f)
{
    // Empty keywords are not skipped, so they leave runs of blanks: two empty keywords after the
    // description put three blanks before the next keyword.
    QString run = htmlEscaped(f.title) + QLatin1Char(' ') + htmlEscaped(f.description);
    for (const QString &key : f.keys)
        run += QLatin1Char(' ') + htmlEscaped(key);
    return run;
}

const char *const kTableOpen =
    "<table border=\"4\" width=\"70%\" cellspacing=\"0\" cellpadding=\"0\" bordercolor=\"#000080\"";
const char *const kTableColours = "bordercolorlight=\"#0000C6\" bordercolordark=\"#000080\">";

}  // namespace

// Walks by code point rather than UTF-16 unit, so a character beyond the BMP becomes one
// reference: U+1F600 gives "&#128512;", not two references to its halves. "é" gives "&#233;", a
// line feed gives "&#10;" and a lone surrogate gives "&#65533;".
QString htmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        const char32_t c = codePointAt(text, i, &units);
        i += units;
        switch (c) {
        case '&':
            out += QLatin1String("&amp;");
            continue;
        case '<':
            out += QLatin1String("&lt;");
            continue;
        case '>':
            out += QLatin1String("&gt;");
            continue;
        case '"':
            out += QLatin1String("&quot;");
            continue;
        default:
            break;
        }
        // Controls other than the tab (a line break would split the page's
        // line) and everything beyond ASCII go as numeric references, so the
        // file is plain ASCII whatever the edits hold.
        if (c >= 0x80 || (c < 0x20 && c != '\t') || c == 0x7F)
            out += QStringLiteral("&#%1;").arg(quint32(c));
        else
            out += QChar(char16_t(c));
    }
    return out;
}

QString scriptEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case '\\':
            out += QLatin1String("\\\\");
            continue;
        case '"':
            out += QLatin1String("\\\"");
            continue;
        case '\n':
            out += QLatin1String("\\n");
            continue;
        case '\r':
            out += QLatin1String("\\r");
            continue;
        // "<" would let "</script>" or "<!--" end or change the script element.
        case '<':
            out += QLatin1String("\\x3C");
            continue;
        default:
            break;
        }
        // A script string counts UTF-16 units, so a pair becomes two escapes.
        if (c >= 0x80 || c < 0x20 || c == 0x7F)
            out += QLatin1String("\\u") + QString::number(uint(c), 16).rightJustified(4, QLatin1Char('0')).toUpper();
        else
            out += ch;
    }
    return out;
}

Fields refilled(const Fields &current, const SiteRecord &site)
{
    // Starts from a copy so that homeUrl, image and forward carry over. Only the first
    // f.keys.size() entries of site.keys (16) are read.
    Fields f = current;
    f.title = site.title;
    for (size_t i = 0; i < f.keys.size(); ++i)
        f.keys[i] = site.keys[i];
    f.description = site.desc.join(QLatin1Char(' '));
    return f;
}

Refusal check(const Fields &fields)
{
    // The title is tested as typed, so a title made only of blanks passes. The home page is tested
    // trimmed, so blanks alone are refused.
    if (fields.title.isEmpty())
        return {Refusal::Kind::MissingTitle, QStringLiteral("You Must Enter a Site Title.")};
    if (fields.homeUrl == kNoHomePage || fields.homeUrl.trimmed().isEmpty())
        return {Refusal::Kind::MissingHomePage,
                QStringLiteral("You Must Enter your home page, or a page this file will link to.")};
    return {};
}

// Each field is escaped once here. The home page is escaped two ways: as an attribute for the
// links and as a script string for the forwarding code.
QStringList lines(const Fields &f, const QString &makerHomeUrl)
{
    const QString title = htmlEscaped(f.title);
    const QString description = htmlEscaped(f.description);
    const QString homeAttr = htmlEscaped(f.homeUrl);
    const QString homeScript = scriptEscaped(f.homeUrl);
    const QString run = keywordRun(f);

    QStringList l;
    l << QStringLiteral("<html>") << QStringLiteral("<head><scrolling=\"no\">")
      << QStringLiteral("<META name=\"description\" content=\"") + description + QStringLiteral("\">")
      << QStringLiteral("<META name=\"keywords\" content=\"") + joined(f.keys, 0, 15, QStringLiteral(", "))
            + QStringLiteral("\">")
      << QStringLiteral("<TITLE>") + title + QStringLiteral("</TITLE>");
    // Both branches of the browser test set the same location, so any browser that runs the script
    // goes to the home page.
    if (f.forward) {
        l << QStringLiteral("<script language=\"JavaScript\">") << QStringLiteral("bName = navigator.appName;")
          << QStringLiteral("if (bName == \"Netscape\" )")
          << QStringLiteral("window.location=\"") + homeScript + QStringLiteral("\";") << QStringLiteral("else")
          << QStringLiteral("window.location=\"") + homeScript + QStringLiteral("\"") << QStringLiteral("</script>");
    }
    // The hidden field takes keywords 1 to 3 as its name and 4 to 6 as its value. The run of all
    // the words is set in the same colour as its cell's background.
    l << QStringLiteral("</head>") << QStringLiteral("<body bgcolor=\"#000000\">")
      << QStringLiteral("<div align=\"center\"><center>") << QStringLiteral("<!-- ") + title + QStringLiteral(" -->")
      << QStringLiteral("<input type=\"hidden\" name=\"") + joined(f.keys, 0, 2, QStringLiteral(", "))
            + QStringLiteral("\"value=\"") + joined(f.keys, 3, 5, QStringLiteral(", ")) + QStringLiteral("\">")
      << QLatin1String(kTableOpen) << QLatin1String(kTableColours) << QStringLiteral("<tr>")
      << QStringLiteral("<td width=\"100%\" bgcolor=\"#000066\"><h1 align=\"center\"><font color=\"#000066\" "
                        "face=\"Arial\"><small><small><small><small><small><small>")
      << run + QStringLiteral("<br>")
      << QStringLiteral("</small></small></small></small></small></small></font><font color=\"#FFFF00\" "
                        "face=\"Arial\">")
            + title + QStringLiteral("</font></h1>");
    // The image line is left out when no image is named. Its alt text is the escaped description.
    if (!f.image.isEmpty()) {
        l << QStringLiteral("<p align=\"center\"><img src=\"") + htmlEscaped(f.image) + QStringLiteral("\" alt=\"")
                + description + QStringLiteral("\">");
    }
    // The forwarding page asks the visitor to wait and gives the link as a fallback. The plain
    // page gives the same link as the way in.
    if (f.forward) {
        l << QStringLiteral("<BR><BR><p align=\"center\"><font face=\"Arial\" color=\"#C0C0C0\"><strong><BR>LJava "
                            "Script Loading. Please")
          << QStringLiteral("wait.</strong></font><br>")
          << QStringLiteral("<font face=\"Arial\" color=\"#FFFF00\"><a href=\"") + homeAttr
                + QStringLiteral("\">Click here</a> </font>")
          << QStringLiteral("<font face=\"Arial\" color=\"#C0C0C0\">if you do not have a java compliant "
                            "browser</font></p>");
    } else {
        l << QStringLiteral("<BR><BR>")
          << QStringLiteral("<font face=\"Arial\" color=\"#FFFFFF\"><B><CENTER><a href=\"") + homeAttr
                + QStringLiteral("\">Click here</a> </font>")
          << QStringLiteral("<font face=\"Arial\" color=\"#FFFFFF\">to enter</B></CENTER></font></p>");
    }
    // The second table holds the run three more times, so it appears four times in the page. The
    // credit line carries makerHomeUrl, escaped like any other attribute.
    l << QStringLiteral("<p align=\"center\">&nbsp;</td>") << QStringLiteral("</tr>") << QStringLiteral("</table>")
      << QStringLiteral("</center></div><div align=\"center\"><center>") << QLatin1String(kTableOpen)
      << QLatin1String(kTableColours) << QStringLiteral("<tr>")
      << QStringLiteral("<td width=\"100%\" bgcolor=\"#000066\"><h1 align=\"center\"><small><font face=\"Arial\"")
      << QStringLiteral("color=\"#FFFFFF\"><small>") + description + QStringLiteral("</small></font></small></h1>")
      << QStringLiteral("<p align=\"center\"><small><small><small><small><font color=\"#000066\" face=\"Arial\">")
      << run + QLatin1Char(' ') << run + QLatin1Char(' ') << run + QStringLiteral("</font></td>")
      << QStringLiteral("</small></small></small></small></tr>") << QStringLiteral("</table>")
      << QStringLiteral("</center></div>") << QStringLiteral("<BR><BR><BR><BR>")
      << QStringLiteral("<p align=\"center\"><font face=\"Arial\" color=\"#FFFF00\"><small><small>Page generated "
                        "by</font><font")
      << QStringLiteral("face=\"Arial\" color=\"#00FFFF\"> </font><font face=\"Arial\" "
                        "color=\"#FF0000\"><em><strong>Lumaro</strong></em></font><font")
      << QStringLiteral("face=\"Arial\" color=\"#00FFFF\"> </font><font face=\"Arial\" color=\"#FFFF00\">- Search "
                        "Engine")
      << QStringLiteral("Submission Software by</font><a href=\"") + htmlEscaped(makerHomeUrl)
            + QStringLiteral("\"><font face=\"Arial\"")
      << QStringLiteral("color=\"#00FFFF\"> Quillmark HQ</small></small></font></a></p>") << QStringLiteral("</body>")
      << QStringLiteral("</html>");
    return l;
}

QByteArray page(const Fields &fields, const QString &makerHomeUrl)
{
    QByteArray out;
    for (const QString &line : lines(fields, makerHomeUrl)) {
        // Every value is escaped to ASCII above.
        out += line.toLatin1();
        out += "\r\n";
    }
    return out;
}

SaveChoice saveChoice()
{
    return {QStringLiteral("Save Page to your Web Server"), QStringLiteral("HTML files|*.HTM;*.HTML"),
            QStringLiteral("HTM"), QStringLiteral("siteindex.htm")};
}

QString createdMessage(const QString &path)
{
    return QStringLiteral("An HTML file named: ") + path
        + QStringLiteral(" has been created.  Make sure this is in a directory with your web documents and add "
                         "it to your site database for submission.");
}

// Any step can end the press. A refusal returns before the dialog is shown, and an empty path
// gives Cancelled with no message. An AppError from the write becomes WriteFailed with the error's
// message and the chosen path.
Outcome generate(const Fields &fields, const QString &makerHomeUrl, const ChoosePath &choosePath)
{
    const Refusal refusal = check(fields);
    if (refusal.refused())
        return {Outcome::Kind::Refused, refusal.text, QString()};
    const QString path = choosePath(saveChoice());
    if (path.isEmpty())
        return {Outcome::Kind::Cancelled, QString(), QString()};
    try {
        TextCodec::writeFileAtomic(path, page(fields, makerHomeUrl));
    } catch (const AppError &e) {
        return {Outcome::Kind::WriteFailed, e.message(), path};
    }
    return {Outcome::Kind::Written, createdMessage(path), path};
}

}  // namespace KeywordPage
