#pragma once
// The HTTP response window ("HTTP Responses"): while debug mode is on, the
// pieces of each submission answer collect in the small memo `debuglist`, and
// the complete page is shown in the HTML view `HTML1`. Modeless and without a
// parent window; closing it only hides it.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTextBrowser>
#include <QTextDocument>

#include <memory>

class QPlainTextEdit;
class QPushButton;
namespace Ui {
class debugfrm;
}

// An HTML view that shows the page it is given and nothing more: it loads no
// resource (images, style sheets, frames) from files or the network and
// follows no link.
class QuietHtmlView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit QuietHtmlView(QWidget *parent = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;

protected:
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;
};

class Tdebugfrm : public QDialog
{
    Q_OBJECT
public:
    explicit Tdebugfrm(QWidget *parent = nullptr);
    ~Tdebugfrm() override;

    // Its controls, as the form names them.
    Ui::debugfrm *form() const { return m_form.get(); }
    QuietHtmlView *HTML1() const;
    QPlainTextEdit *debuglist() const;
    QPushButton *closeButton() const;  // `Button1`

    // A received piece of text, as a new line (line breaks inside it start
    // further lines).
    void appendPiece(const QString &text);
    // The memo's lines (none when it is empty) and emptying it.
    QStringList debugLines() const;
    void clearDebugList();
    // Shows a page's HTML text in the view.
    void showPage(const QString &html);

public slots:
    void Button1Click();  // "Close"

private:
    std::unique_ptr<Ui::debugfrm> m_form;
};
