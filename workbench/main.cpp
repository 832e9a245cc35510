// lumaro: the submission workbench. Works in the current directory (the base
// folder); takes no command-line arguments.
#include "help.h"
#include "settingsstore.h"
#include "splash.h"
#include "submitUnit.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(images);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    QApplication::setOrganizationName(QStringLiteral("Quillhq"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/lumaro.png")));
    Help::install(QStringLiteral("lumaro"));

    auto *splash = new Tsplashfrm;
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    SettingsStore settings;
    TForm1 form(QDir::currentPath(), &settings);

    // The splash stays until its first tick, and at least until the main
    // window exists. Waiting for events sleeps until the next one arrives.
    while (splash->splashwait())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    delete splash;

    form.show();
    return app.exec();
}
