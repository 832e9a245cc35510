/*
 * Routes open and save requests through one function that either shows Qt's file dialog or, in
 * recording mode, stores the request and returns the next queued answer. The recording flag, the
 * answer queue and the request log live in one function-local static that all calls share. clear
 * empties the queue and the log but leaves the mode as it is.
 */
#include "filechooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QList>

namespace {

struct State
{
    bool recording = false;
    QStringList answers;
    QList<FileChooser::Request> requests;
};

State &state()
{
    static State s;
    return s;
}

QString choose(QWidget *parent, const FileChooser::Request &req, bool save)
{
    FileChooser::Request asked = req;
    asked.save = save;
    State &s = state();
    if (s.recording) {
        s.requests.append(asked);
        // An empty queue answers with an empty text, which callers read as a cancel.
        return s.answers.isEmpty() ? QString() : s.answers.takeFirst();
    }

    QFileDialog dlg(parent, req.title);
    // Qt's own dialog, so it behaves the same on every desktop.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = FileChooser::qtFilters(req.filter);
    if (!filters.isEmpty())
        dlg.setNameFilters(filters);
    if (!req.defaultSuffix.isEmpty()) {
        QString suffix = req.defaultSuffix;
        // Strips every leading dot, so ".wav" and "..wav" both give "wav".
        while (suffix.startsWith(QLatin1Char('.')))
            suffix.remove(0, 1);
        dlg.setDefaultSuffix(suffix);
    }
    if (!req.fileName.isEmpty()) {
        const QFileInfo proposed(req.fileName);
        // Only a name with a slash moves the dialog's directory; a bare name keeps the dialog's
        // current one.
        if (req.fileName.contains(QLatin1Char('/')))
            dlg.setDirectory(proposed.absolutePath());
        dlg.selectFile(proposed.fileName());
    }
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dlg.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

}  // namespace

namespace FileChooser {

QStringList qtFilters(const QString &filter)
{
    if (filter.isEmpty())
        return {};
    if (!filter.contains(QLatin1Char('|')))
        return filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);

    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Takes the parts as description and pattern pairs; an odd last part has no patterns and is
    // dropped, e.g. "A|*.a;*.*|B" gives only "A (*.a *)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QStringList patterns;
        for (QString pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            if (pattern.isEmpty())
                continue;
            // "*.*" means every file, with or without a dot in its name.
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
            patterns.append(pattern);
        }
        // A pair whose pattern part is empty or blank still lists every file, as "Desc (*)".
        if (patterns.isEmpty())
            patterns.append(QStringLiteral("*"));
        result.append(QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' '))));
    }
    return result;
}

QString open(QWidget *parent, const Request &req)
{
    return choose(parent, req, false);
}

QString save(QWidget *parent, const Request &req)
{
    return choose(parent, req, true);
}

void setRecording(bool on)
{
    state().recording = on;
}

void queueAnswer(const QString &path)
{
    state().answers.append(path);
}

QList<Request> requests()
{
    return state().requests;
}

void clear()
{
    state().answers.clear();
    state().requests.clear();
}

}  // namespace FileChooser
