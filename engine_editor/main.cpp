// forgewright: the engine definition editor. Works in the current directory
// (the base folder); takes no command-line arguments and keeps no settings.
#include "help.h"
#include "lmpro.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(Tmain::title());
    Help::install(QStringLiteral("forgewright"));

    Tmain window(QDir::currentPath());
    window.show();
    return app.exec();
}
