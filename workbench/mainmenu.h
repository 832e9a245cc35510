#pragma once
// The main window's menu items that need nothing but the window: "Exit", the
// help contents, the two home pages in the browser and the about box.
#include "aboutlm.h"
#include "endpoints.h"

#include <QObject>

class QWidget;
namespace Ui {
class Form1;
}

class MainMenu : public QObject
{
    Q_OBJECT
public:
    // window: closed by "Exit", parent of the help and the about box;
    // endpoints: the maker's web server; debugSwitch: what the about box's
    // "&Debug" calls.
    MainMenu(QWidget *window, const Endpoints &endpoints, TAbout::DebugSwitch debugSwitch, QObject *parent = nullptr);

    // Connects the form's menu actions to the handlers below.
    void connectActions(const Ui::Form1 *ui);

public slots:
    void Exit1Click();
    void Help2Click();
    void LumaroHomePage1Click();
    void QuillmarkHQHomePage1Click();
    void AboutLumaro1Click();  // the about box, modal

private:
    QWidget *m_window;
    Endpoints m_endpoints;
    TAbout::DebugSwitch m_debugSwitch;
};
