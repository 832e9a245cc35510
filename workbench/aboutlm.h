#pragma once
// The about box: the product picture, a framed label, "Quillmark HQ Web"
// (the maker's home page in the browser; the box stays open) and "Close"
// (also Esc). The small "&Debug" button lies wholly beneath "Close", so only
// its accelerator Alt+D reaches it: it switches the main window's debug mode
// on and opens a new HTTP response window beside the box.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class TForm1;

class TAbout : public QDialog
{
    Q_OBJECT
public:
    // mainWindow: the owner, which opens the web page and the response window.
    explicit TAbout(TForm1 *mainWindow);

    QPushButton *webButton() const { return m_BitBtn2; }     // `BitBtn2`
    QPushButton *closeButton() const { return m_BitBtn1; }   // `BitBtn1`
    QPushButton *debugButton() const { return m_Button1; }   // `Button1`

public slots:
    void BitBtn1Click();   // "Close"
    void BitBtn2Click();   // "Quillmark HQ Web"
    void Button1Click();   // "&Debug"

private:
    TForm1 *m_main = nullptr;
    QLabel *m_Image1 = nullptr;
    QFrame *m_Panel1 = nullptr;
    QLabel *m_Label1 = nullptr;
    QPushButton *m_BitBtn2 = nullptr;
    QPushButton *m_BitBtn1 = nullptr;
    QPushButton *m_Button1 = nullptr;
};
