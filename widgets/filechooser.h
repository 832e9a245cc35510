#pragma once
// Every open and save dialog. Tests queue the next path (or an empty text for a
// cancel) and read the options each call asked for.
#include <QString>
#include <QList>
#include <QStringList>

class QWidget;

namespace FileChooser {
struct Request
{
    bool save = false;
    QString title;
    QString filter;         // "WAV files|*.WAV" style or Qt style
    QString defaultSuffix;  // without dot
    QString fileName;       // proposed name
};
// Returns the chosen path, or an empty text when cancelled.
QString open(QWidget *parent, const Request &req);
QString save(QWidget *parent, const Request &req);  // asks before overwriting

// "Desc|*.A;*.B|Desc2|*.C" pairs in Qt's form: "Desc (*.A *.B)", "Desc2 (*.C)".
// A filter without "|" is taken as Qt's own (";;" between filters).
QStringList qtFilters(const QString &filter);

// Recording mode: nothing is shown; each call is recorded and answered from
// the queue in order (an empty answer, or an empty queue, is a cancel).
void setRecording(bool on);
void queueAnswer(const QString &path);  // empty = cancel
QList<Request> requests();
void clear();
}  // namespace FileChooser
