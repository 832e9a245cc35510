#pragma once
// The editor's about box: the product picture, "Quillmark HQ Web" (the
// maker's home page in the browser; the box stays open) and "Close" (also Esc).
#include <QDialog>
#include <functional>

namespace Ui {
class TAbout;
}

class TAbout : public QDialog
{
    Q_OBJECT
public:
    // openHome: opens the maker's home page (the main window's launcher).
    TAbout(std::function<void()> openHome, QWidget *parent = nullptr);
    ~TAbout() override;

public slots:
    void BitBtn1Click();  // "Close"
    void BitBtn2Click();  // "Quillmark HQ Web"

private:
    Ui::TAbout *ui;
    std::function<void()> m_openHome;
};
