#include "workbenchsession.h"
#include "ui_submitUnit.h"

#include "apperror.h"
#include "enginestab.h"
#include "httpclient.h"
#include "maillistform.h"
#include "messages.h"
#include "options.h"
#include "optionstab.h"
#include "plainlist.h"
#include "profilestore.h"
#include "searchtab.h"
#include "settingsstore.h"
#include "signup.h"
#include "sitedatatab.h"
#include "sortedlist.h"
#include "versionnotice.h"

#include <QDir>

WorkbenchSession::WorkbenchSession(Ui::Form1 *form, const WorkbenchContext &ctx, SettingsStore *settings,
                                   QObject *parent)
    : QObject(parent), ui(form), m_ctx(ctx), m_settings(settings)
{}

SiteDataTab *WorkbenchSession::siteData() const
{
    return ui->TabSheet1;
}
EnginesTab *WorkbenchSession::engines() const
{
    return ui->TabSheet2;
}
SearchTab *WorkbenchSession::search() const
{
    return ui->TabSheet6;
}
OptionsTab *WorkbenchSession::optionsTab() const
{
    return ui->TabSheet5;
}

// ---------------------------------------------------------------- start-up

void WorkbenchSession::FormCreate()
{
    guarded(m_ctx.window, [&] {
        m_ctx.state->autorunflag = false;

        readSettings();
        m_settingsRead = true;
        m_step = StartSettings;

        optionsTab()->applyProxy();

        const QString categoriesPath = m_ctx.dataDir() + QStringLiteral("/categories.lmx");
        if (!PlainList::exists(categoriesPath)) {
            Messages::show(m_ctx.window, QStringLiteral("Category Data Missing - Please Re-Install Lumaro"));
            return;
        }
        siteData()->setCategories(PlainList::read(categoriesPath));
        m_step = StartCategories;

        const QString enginesPath = m_ctx.dataDir() + QStringLiteral("/sites.lmx");
        if (!PlainList::exists(enginesPath)) {
            Messages::show(m_ctx.window,
                           QStringLiteral("Search Engine Index Missing - Please Re-Install or update datafiles."));
            return;
        }
        // The custom engines take their sorted places after the equal names
        // among the available ones, in file order: the available engines are
        // sorted once, the custom ones merged in, and the list is set once.
        const QString customPath = m_ctx.dataDir() + QStringLiteral("/custeng.lmx");
        const QStringList available = SortedList::sorted(PlainList::read(enginesPath));
        engines()->setAvailableEngines(
            PlainList::exists(customPath) ? SortedList::merged(available, PlainList::read(customPath)) : available);
        m_step = StartEngines;

        search()->chooseFirstEngine();

        siteData()->setSiteRecord(ProfileStore(m_ctx.sitesDir()).readLastSite());
        siteData()->recomputeUrl();
        m_lastSiteRead = true;
        m_step = StartLastSite;

        // The notice is a courtesy: a file that cannot be read or written is
        // reported and start-up goes on.
        guarded(m_ctx.window, [&] { showVersionNotice(); });
        m_step = StartVersion;

        if (m_firstTime) {
            if (m_firstUseSignUp)
                m_firstUseSignUp();
            else
                showFirstUseSignUp();
        }
        m_step = StartFirstUse;

        const QString messagePath = m_ctx.sitesDir() + QStringLiteral("/custmsg.lmx");
        if (PlainList::exists(messagePath))
            optionsTab()->setCustomMessage(PlainList::read(messagePath));
        m_customMessageRead = true;
        m_step = StartCustomMessage;

        // The custom engines were listed with the available ones.
        m_step = StartCustomEngines;
    });
}

void WorkbenchSession::readSettings()
{
    const Options::Loaded loaded = Options::load(*m_settings, m_ctx.endpoints.makerHomePage());
    *m_ctx.options = loaded.options;
    m_firstTime = loaded.options.firstTime;
    optionsTab()->showOptions();
    // A stored port that is no number from 1 to 65535 is reported and the
    // default port 80 stays in the edit and in force; start-up goes on.
    if (loaded.refusedPort)
        Messages::error(m_ctx.window, AppError::notInteger(*loaded.refusedPort).message());
}

void WorkbenchSession::showVersionNotice()
{
    VersionNotice notice(m_ctx.dataDir());
    if (notice.due())
        Messages::show(m_ctx.window, notice.message(m_ctx.endpoints));
    notice.markShown();
}

void WorkbenchSession::showFirstUseSignUp()
{
    Tmaillist::showModal(SignUp::formUrl(m_ctx.endpoints), m_ctx.window);
}

// ---------------------------------------------------------------- shutdown

void WorkbenchSession::FormClose()
{
    // Each file is written on its own: one that cannot be written is reported
    // and the others are still saved. Only what start-up read is written back.
    if (m_customMessageRead || m_lastSiteRead)
        QDir().mkpath(m_ctx.sitesDir());

    if (m_customMessageRead) {
        guarded(m_ctx.window, [&] {
            PlainList::write(m_ctx.sitesDir() + QStringLiteral("/custmsg.lmx"), optionsTab()->customMessage());
        });
    }
    if (m_settingsRead)
        guarded(m_ctx.window, [&] { writeSettings(); });
    if (m_lastSiteRead)
        guarded(m_ctx.window, [&] { ProfileStore(m_ctx.sitesDir()).writeLastSite(siteData()->siteRecord()); });
}

void WorkbenchSession::writeSettings()
{
    Options o = optionsTab()->optionsToSave();
    // The first-use step is over once start-up has reached it; after an early
    // end of start-up it is still to come.
    o.firstTime = !(m_step >= StartFirstUse || !m_firstTime);
    o.save(*m_settings);
}
