#pragma once
// Help: HTML pages in resources/help/<program>/ with a map from context number
// to page (map.txt: "number=page.html" lines; index.html is the contents page).
// Widgets carry a "helpContext" property; F1 walks up from the focused widget to
// the nearest one that has it and shows that page in the help window.
#include <QObject>
#include <QString>

class QWidget;

namespace Help {
void setHelpContext(QWidget *w, int context);
int helpContext(const QWidget *w);                   // 0 when none
int contextFor(const QWidget *w);                     // walks up the parents
// Installs the F1 handling for the application; `program` is "lumaro" or "forgewright".
void install(const QString &program);
QString program();
// Page for a context, or the contents page for 0.
QString pageFor(int context);
void showContext(QWidget *parent, int context);
void showContents(QWidget *parent);

void setRecording(bool on);
QList<int> shownContexts();                          // 0 = contents
void clear();
}
