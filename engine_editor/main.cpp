#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro Forgewright"));
    QLabel placeholder(QStringLiteral("Lumaro Forgewright"));
    placeholder.setWindowTitle(QStringLiteral("Lumaro Forgewright"));
    placeholder.setMinimumSize(320, 120);
    placeholder.setAlignment(Qt::AlignCenter);
    placeholder.show();
    return app.exec();
}
