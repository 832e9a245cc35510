/*
 * Handles the main window's menu items that need only the window, the endpoints and the about
 * box's debug switch. connectActions() links five actions to the handlers. Every handler except
 * Exit runs inside guarded(), so errors are reported against the window.
 */
#include "mainmenu.h"
#include "ui_submitUnit.h"

#include "help.h"
#include "messages.h"
#include "urlopener.h"

#include <QAction>

MainMenu::MainMenu(QWidget *window, const Endpoints &endpoints, TAbout::DebugSwitch debugSwitch, QObject *parent)
    : QObject(parent), m_window(window), m_endpoints(endpoints), m_debugSwitch(std::move(debugSwitch))
{}

void MainMenu::connectActions(const Ui::Form1 *ui)
{
    connect(ui->Exit1, &QAction::triggered, this, &MainMenu::Exit1Click);
    connect(ui->Help2, &QAction::triggered, this, &MainMenu::Help2Click);
    connect(ui->LumaroHomePage1, &QAction::triggered, this, &MainMenu::LumaroHomePage1Click);
    connect(ui->QuillmarkHQHomePage1, &QAction::triggered, this, &MainMenu::QuillmarkHQHomePage1Click);
    connect(ui->AboutLumaro1, &QAction::triggered, this, &MainMenu::AboutLumaro1Click);
}

void MainMenu::Exit1Click()
{
    m_window->close();
}

void MainMenu::Help2Click()
{
    guarded(m_window, [&] { Help::showContents(m_window); });
}

void MainMenu::LumaroHomePage1Click()
{
    guarded(m_window, [&] { UrlOpener::open(m_endpoints.productHomePage()); });
}

void MainMenu::QuillmarkHQHomePage1Click()
{
    guarded(m_window, [&] { UrlOpener::open(m_endpoints.makerHomePage()); });
}

void MainMenu::AboutLumaro1Click()
{
    guarded(m_window, [&] {
        // A fresh about box is built on each click. It runs modally and is destroyed when exec()
        // returns.
        TAbout about(m_endpoints.makerHomePage(), m_debugSwitch, m_window);
        about.exec();
    });
}
