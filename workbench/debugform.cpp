#include "debugform.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// The document of the view: every resource it asks for is refused, so nothing
// is read from a file, a resource or the network, whatever the page names.
class NoResourceDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

} // namespace

QuietHtmlView::QuietHtmlView(QWidget *parent)
    : QTextBrowser(parent)
{
    setDocument(new NoResourceDocument(this));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
}

QVariant QuietHtmlView::loadResource(int, const QUrl &)
{
    return QVariant();
}

void QuietHtmlView::doSetSource(const QUrl &, QTextDocument::ResourceType)
{
    // Pages are given as text (showPage); no address is ever opened.
}

Tdebugfrm::Tdebugfrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("debugfrm"));
    setWindowTitle(QStringLiteral("HTTP Responses"));
    setModal(false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    // The program ends with its main window, whether this one is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_HTML1 = new QuietHtmlView(this);
    m_HTML1->setObjectName(QStringLiteral("HTML1"));
    m_HTML1->setAccessibleName(QStringLiteral("Response page"));

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panel->setFrameShadow(QFrame::Raised);

    m_debuglist = new QPlainTextEdit(m_panel);
    m_debuglist->setObjectName(QStringLiteral("debuglist"));
    m_debuglist->setAccessibleName(QStringLiteral("Received text"));
    m_debuglist->setReadOnly(true);
    m_debuglist->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_debuglist->setFixedHeight(m_debuglist->fontMetrics().lineSpacing() * 3 + 12);

    m_Button1 = new QPushButton(QStringLiteral("Close"), m_panel);
    m_Button1->setObjectName(QStringLiteral("Button1"));
    m_Button1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_Button1->setAutoDefault(false);

    auto *panelLayout = new QHBoxLayout(m_panel);
    panelLayout->addWidget(m_debuglist, 1);
    panelLayout->addWidget(m_Button1, 0, Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_HTML1, 1);
    layout->addWidget(m_panel);

    connect(m_Button1, &QPushButton::clicked, this, &Tdebugfrm::Button1Click);

    resize(546, 430);
}

void Tdebugfrm::appendPiece(const QString &text)
{
    QString piece = text;
    piece.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    piece.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_debuglist->appendPlainText(piece);
}

QStringList Tdebugfrm::debugLines() const
{
    QStringList lines;
    const QTextDocument *doc = m_debuglist->document();
    if (doc->isEmpty())
        return lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

void Tdebugfrm::clearDebugList()
{
    m_debuglist->clear();
}

void Tdebugfrm::showPage(const QString &html)
{
    m_HTML1->setHtml(html);
}

void Tdebugfrm::Button1Click()
{
    hide();
}
