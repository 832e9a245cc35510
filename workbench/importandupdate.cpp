/*
 * Runs the engine-data update and opens Import and AutoRun windows for the main form. attach()
 * must come before connectHandlers(), which reads the form's buttons and actions through the
 * stored pointer. After the update window returns, the engine list is read again and passed on
 * through a signal. Each Import and AutoRun window gets a host of callbacks. Its Submit Selected
 * reaches startAutoRun(), which emits the run's signals in order. When autorunTaken() is called
 * during that emission, the window that started the run is closed and then deleted.
 */
#include "importandupdate.h"
#include "ui_submitUnit.h"

#include "batchrun.h"
#include "geteng.h"
#include "httpclient.h"
#include "messages.h"
#include "plainlist.h"

#include <QDir>

ImportAndUpdate::ImportAndUpdate(QObject *parent) : QObject(parent)
{}

void ImportAndUpdate::attach(Ui::Form1 *form, const WorkbenchContext &ctx)
{
    ui = form;
    m_ctx = ctx;
}

void ImportAndUpdate::connectHandlers()
{
    connect(ui->Updatebtn, &QPushButton::clicked, this, &ImportAndUpdate::UpdatebtnClick);
    connect(ui->updatefiles, &QAction::triggered, this, &ImportAndUpdate::updatefilesClick);
    connect(ui->BatchRun1, &QAction::triggered, this, &ImportAndUpdate::BatchRun1Click);
}

void ImportAndUpdate::UpdatebtnClick()
{
    guarded(m_ctx.window, [&] {
        {
            // exec() returns only when the update window is done, so the engine list below is read
            // after the update, whether it succeeded or not.
            Tgeteng update(QDir::cleanPath(m_ctx.progdir), m_ctx.window);
            update.setArchiveUrl(m_ctx.endpoints.value(QStringLiteral("UpdateArchive")));
            update.setProxy(m_ctx.submitHttp->proxyHost(), m_ctx.submitHttp->proxyPort());
            update.exec();
        }
        // Whatever the update's outcome: the engines of data/sites.lmx alone.
        const QString path = m_ctx.dataDir() + QStringLiteral("/sites.lmx");
        // A missing file gives an empty list rather than a read error.
        emit availableEnginesRead(PlainList::exists(path) ? PlainList::read(path) : QStringList());
    });
}

void ImportAndUpdate::updatefilesClick()
{
    // The menu item reuses the button's handler, so it works only after connectHandlers() has
    // connected Updatebtn.
    ui->Updatebtn->click();
}

void ImportAndUpdate::BatchRun1Click()
{
    guarded(m_ctx.window, [&] {
        // Each choice of the menu item makes a new window owned by the main window. It is shown
        // without blocking, and m_last always points at the newest one.
        auto *window = new Tautobatch(QDir::cleanPath(m_ctx.progdir), m_ctx.window);
        AutobatchHost host;
        // The context is copied into the callbacks, so they do not read m_ctx through this object.
        const WorkbenchContext ctx = m_ctx;
        host.isRunning = [ctx] { return ctx.running(); };
        host.showRecord = [ctx](const SiteRecord &record) { ctx.site->setSiteRecord(record); };
        // A guarded pointer: if the window is deleted before the callback runs, startAutoRun
        // receives null and skips the deletion.
        QPointer<Tautobatch> self(window);
        host.startRun = [this, self](const QStringList &urls, bool allEngines) {
            startAutoRun(self, urls, allEngines);
        };
        window->setHost(host);
        m_last = window;
        window->show();
    });
}

void ImportAndUpdate::startAutoRun(Tautobatch *window, const QStringList &urls, bool allEngines)
{
    // Lets autorunTaken(), called while runWanted is being handled, close this window rather than
    // the last one opened.
    m_starter = window;
    m_taken = false;
    emit sitesQueued(urls);
    if (allEngines)
        emit allEnginesWanted();
    else
        emit majorEnginesWanted();
    emit submitPageWanted();
    // Set before runWanted, so the run sees it as unattended.
    m_ctx.state->autorunflag = true;
    emit runWanted();
    // The window goes once the handler that started the run has returned.
    if (m_taken && window)
        window->deleteLater();
    // Reset, so a later autorunTaken() outside a run falls back to m_last.
    m_starter = nullptr;
    m_taken = false;
}

void ImportAndUpdate::autorunTaken()
{
    m_taken = true;
    // Outside a run started from a window, the newest window is closed. It is only closed, not
    // deleted.
    Tautobatch *window = m_starter ? m_starter.data() : m_last.data();
    if (window)
        window->close();
}
