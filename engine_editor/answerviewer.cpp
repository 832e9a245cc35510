/*
 * Renders a reply body in a text browser that never fetches resources or follows links. showAnswer
 * uses isPage to choose HTML or plain text, and HTML first passes through withoutScripts. Every
 * resource the page asks for lands in loadResource, which counts it and returns nothing.
 */
#include "answerviewer.h"

#include "textcodec.h"

#include <QRegularExpression>

namespace AnswerText {

bool isPage(const QByteArray &body, const QString &contentType)
{
    // A NUL byte marks the body as binary whatever the header says. Without one, an empty type
    // counts as a page, "application/xhtml+xml" counts by its "xml", and "image/png" does not
    // count.
    if (body.contains('\0'))
        return false;
    const QString type = contentType.trimmed().toLower();
    return type.isEmpty() || type.startsWith(QLatin1String("text/")) || type.contains(QLatin1String("html"))
        || type.contains(QLatin1String("xml"));
}

QString withoutScripts(const QString &html)
{
    // The match is non-greedy up to the first closing tag of the same name (\1). An element never
    // closed runs to the end of the text, so everything after it is dropped.
    static const QRegularExpression element(QStringLiteral("<(script|style)\\b[^>]*>.*?(</\\1\\s*>|$)"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    QString out = html;
    out.remove(element);
    return out;
}

}  // namespace AnswerText

AnswerViewer::AnswerViewer(QWidget *parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setStyleSheet(QStringLiteral("AnswerViewer { background: white; color: black; }"));
    QFont body(QStringLiteral("Times New Roman"));
    body.setStyleHint(QFont::Serif);
    document()->setDefaultFont(body);
    document()->setDefaultStyleSheet(QStringLiteral("pre, code, tt { font-family: \"Courier New\", monospace; }"));
}

void AnswerViewer::showAnswer(const QByteArray &body, const QString &contentType)
{
    clear();
    if (AnswerText::isPage(body, contentType)) {
        setHtml(AnswerText::withoutScripts(TextCodec::decode(body)));
    } else {
        QByteArray shown = body;
        shown.replace('\0', ' ');
        setPlainText(TextCodec::decode(shown));
    }
}

QVariant AnswerViewer::loadResource(int type, const QUrl &name)
{
    Q_UNUSED(type);
    Q_UNUSED(name);
    // Nothing resets this count, so it adds up over every answer shown.
    ++m_refused;
    return QVariant();
}

void AnswerViewer::doSetSource(const QUrl &name, QTextDocument::ResourceType type)
{
    // The page came with the reply; no address leads anywhere from here.
    Q_UNUSED(name);
    Q_UNUSED(type);
}
