#include "debugform.h"
#include "ui_debugform.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>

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

}  // namespace

QuietHtmlView::QuietHtmlView(QWidget *parent) : QTextBrowser(parent)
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

Tdebugfrm::Tdebugfrm(QWidget *parent) : QDialog(parent), m_form(std::make_unique<Ui::debugfrm>())
{
    m_form->setupUi(this);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    // The program ends with its main window, whether this one is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);

    QPlainTextEdit *memo = m_form->debuglist;
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 3 + 12);
    m_form->Button1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    connect(m_form->Button1, &QPushButton::clicked, this, &Tdebugfrm::Button1Click);
}

Tdebugfrm::~Tdebugfrm() = default;

QuietHtmlView *Tdebugfrm::HTML1() const
{
    return m_form->HTML1;
}

QPlainTextEdit *Tdebugfrm::debuglist() const
{
    return m_form->debuglist;
}

QPushButton *Tdebugfrm::closeButton() const
{
    return m_form->Button1;
}

void Tdebugfrm::appendPiece(const QString &text)
{
    QString piece = text;
    piece.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    piece.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_form->debuglist->appendPlainText(piece);
}

QStringList Tdebugfrm::debugLines() const
{
    QStringList lines;
    const QTextDocument *doc = m_form->debuglist->document();
    if (doc->isEmpty())
        return lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

void Tdebugfrm::clearDebugList()
{
    m_form->debuglist->clear();
}

void Tdebugfrm::showPage(const QString &html)
{
    m_form->HTML1->setHtml(html);
}

void Tdebugfrm::Button1Click()
{
    hide();
}
