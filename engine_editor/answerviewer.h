#pragma once
// Shows an engine's answer page. The page is shown as HTML, but nothing is
// loaded for it (no pictures, style sheets or frames from files or the
// network), no link is followed and nothing in it runs. An answer that is no
// text (a picture, a download) is shown as plain text.
#include <QTextBrowser>

class AnswerViewer : public QTextBrowser
{
    Q_OBJECT
public:
    explicit AnswerViewer(QWidget *parent = nullptr);

    // Shows a reply body; `contentType` is the reply's Content-Type header.
    void showAnswer(const QByteArray &body, const QString &contentType = QString());
    // How many resources the page asked for (none of them was loaded).
    int refusedResources() const { return m_refused; }

    QVariant loadResource(int type, const QUrl &name) override;

protected:
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;

private:
    int m_refused = 0;
};

namespace AnswerText {
// Whether a reply is shown as a page: an HTML or text type (or none given), and
// bytes without NUL characters.
bool isPage(const QByteArray &body, const QString &contentType);
// Drops <script> and <style> elements, with their content, so that neither
// shows as text.
QString withoutScripts(const QString &html);
}  // namespace AnswerText
