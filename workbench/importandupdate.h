#pragma once
// The main window's part in the engine-data update and in Import and AutoRun:
// "Update Engine Data" (Options tab) and File > "Update Data Files" run the
// update window, after which the available engines are read again from
// data/sites.lmx; File > "Import and AutoRun" opens a new Import and AutoRun
// window beside the main window, whose Submit Selected starts an unattended
// run through the signals below (connected by the main window).
#include "batchrun.h"
#include "workbenchcontext.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace Ui {
class Form1;
}

class ImportAndUpdate : public QObject
{
    Q_OBJECT
public:
    explicit ImportAndUpdate(QObject *parent = nullptr);

    // The same two steps as a tab (see README.md).
    void attach(Ui::Form1 *ui, const WorkbenchContext &ctx);
    void connectHandlers();

    // The Import and AutoRun window opened last; none before the first.
    Tautobatch *lastAutobatch() const { return m_last; }

signals:
    // The available engines after an update: the lines of data/sites.lmx
    // (none without the file).
    void availableEnginesRead(const QStringList &engines);
    // The steps of an unattended run, in this order.
    void sitesQueued(const QStringList &urls);  // added to Sites to Submit
    void majorEnginesWanted();
    void allEnginesWanted();
    void submitPageWanted();
    void runWanted();  // "Submit!" pressed

public slots:
    void UpdatebtnClick();    // "Update Engine Data"
    void updatefilesClick();  // menu "Update Data Files"
    void BatchRun1Click();    // menu "Import and AutoRun"
    // The run has taken the unattended flag: the window that started it is closed.
    void autorunTaken();

private:
    void startAutoRun(Tautobatch *window, const QStringList &urls, bool allEngines);

    Ui::Form1 *ui = nullptr;
    WorkbenchContext m_ctx;
    QPointer<Tautobatch> m_last;
    QPointer<Tautobatch> m_starter;  // the window whose Submit Selected runs now
    bool m_taken = false;
};
