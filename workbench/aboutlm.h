#pragma once
// The about box: the product picture, a framed label, "Quillmark HQ Web"
// (the maker's home page in the browser; the box stays open) and "Close"
// (also Esc). The small "&Debug" button lies wholly beneath "Close", so only
// its accelerator Alt+D reaches it: it calls the debug switch it was given
// (the main window's: debug mode on, a new HTTP response window beside the box).
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QPushButton;
namespace Ui {
class About;
}

class TAbout : public QDialog
{
    Q_OBJECT
public:
    // Called with the box when "&Debug" is pressed.
    using DebugSwitch = std::function<void(QWidget *box)>;

    // makerHomePage: what "Quillmark HQ Web" opens in the browser.
    TAbout(const QString &makerHomePage, DebugSwitch debugSwitch, QWidget *parent = nullptr);
    ~TAbout() override;

    // Its controls, as the form names them.
    Ui::About *form() const { return m_form.get(); }
    QPushButton *webButton() const;    // `BitBtn2`
    QPushButton *closeButton() const;  // `BitBtn1`
    QPushButton *debugButton() const;  // `Button1`

public slots:
    void BitBtn1Click();  // "Close"
    void BitBtn2Click();  // "Quillmark HQ Web"
    void Button1Click();  // "&Debug"

private:
    QString m_makerHomePage;
    DebugSwitch m_debugSwitch;
    std::unique_ptr<Ui::About> m_form;
};
