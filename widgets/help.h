#pragma once
// Help: HTML pages in resources/help/<program>/ with a map from context number
// to page (map.txt: "number=page.html" lines; index.html is the contents page).
// Widgets carry a "helpContext" property; F1 walks up from the focused widget to
// the nearest one that has it and shows that page in the help window.
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

class QDialog;
class QWidget;

namespace Help {
void setHelpContext(QWidget *w, int context);
int helpContext(const QWidget *w);  // 0 when none
int contextFor(const QWidget *w);   // walks up the parents, within w's window
// Installs the F1 handling for the application; `program` is "lumaro" or "forgewright".
void install(const QString &program);
QString program();
// Context number to page of the installed program ("page.html" or "page.html#anchor").
QMap<int, QString> map();
// Page for a context, or the contents page for 0 and for numbers without a page.
QString pageFor(int context);
QUrl urlFor(int context);  // "qrc:/help/<program>/<page>"
// The help window (object name "helpWindow"), once shown; it follows links only
// within the program's help set and loads nothing from elsewhere.
QDialog *window();
void showContext(QWidget *parent, int context);
void showContents(QWidget *parent);

// Recording mode: the contexts asked for are recorded instead of shown.
void setRecording(bool on);
QList<int> shownContexts();  // 0 = contents
void clear();
}  // namespace Help
