#pragma once
// "Import and AutoRun": lists the batch folder's files; imports the selected
// ones as site profiles ("Save Selected"), imports them and starts an
// unattended run of their sites ("Submit Selected"), deletes them ("Delete
// Selected"). Modeless, shown beside the main window; Cancel only hides it.
// The rules are in BatchImport; what belongs to the main window comes in
// through AutobatchHost.
#include "siterecord.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QShowEvent;

namespace Ui {
class autobatch;
}

// What the window needs of the main window.
struct AutobatchHost
{
    // Whether a submission run is in progress.
    std::function<bool()> isRunning;
    // Puts a site into the site controls (the import shows each file's site).
    std::function<void(const SiteRecord &)> showRecord;
    // Adds the URLs to Sites to Submit (duplicates kept), chooses the major
    // engines or all engines, shows the Submit tab and starts the run
    // unattended; returns when the run is over. The run closes this window.
    std::function<void(const QStringList &urls, bool allEngines)> startRun;
};

class Tautobatch : public QDialog
{
    Q_OBJECT
public:
    // baseDir: the folder of batch/ and sites/.
    explicit Tautobatch(const QString &baseDir, QWidget *parent = nullptr);
    ~Tautobatch() override;

    Ui::autobatch *form() const { return ui; }
    void setHost(const AutobatchHost &host) { m_host = host; }

    QString batchDir() const;
    QString sitesDir() const;
    // The PROFILE value of the file imported last.
    QString importedprofile() const { return m_importedprofile; }
    // The listed file names, and the selected ones, first to last.
    QStringList fileNames() const;
    QStringList selectedFiles() const;

    static QString savedMessage();    // after Save Selected
    static QString deletedMessage();  // after Delete Selected
    static QString runInProgressMessage();

public slots:
    void FormShow();      // reads the file list from the folder again
    void Button1Click();  // "Submit Selected"
    void Button2Click();  // "Save Selected"
    void Button4Click();  // "Delete Selected"
    void Button3Click();  // "Cancel"

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The import of the selected files; false when it stopped on a failure
    // (shown) or was refused during a run.
    bool savesite(QStringList *urls);
    bool refusedDuringRun();

    Ui::autobatch *ui;
    QString m_baseDir;
    AutobatchHost m_host;
    QString m_importedprofile;
};
