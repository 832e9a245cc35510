#pragma once
// Start-up and shutdown of the main window. Start-up reads the settings into
// the Options tab, applies the proxy, fills the category and engine lists,
// restores the last site, shows the data-version notice, offers the first-use
// sign-up and reads the custom e-mail message; it stops at the first list that
// is missing. Shutdown writes back, each file on its own, only what start-up
// read. The tabs are reached through their own interfaces.
#include "workbenchcontext.h"

#include <QObject>
#include <QString>

#include <functional>

class SettingsStore;
class SiteDataTab;
class EnginesTab;
class SearchTab;
class OptionsTab;
namespace Ui {
class Form1;
}

class WorkbenchSession : public QObject
{
    Q_OBJECT
public:
    // How far start-up got. Shutdown writes back only what start-up read.
    enum StartupStep {
        StartNotRun = 0,
        StartSettings,       // settings read into the controls
        StartCategories,     // category list loaded
        StartEngines,        // available engines loaded and sorted
        StartLastSite,       // last site restored
        StartVersion,        // data-version notice handled
        StartFirstUse,       // first-use sign-up handled
        StartCustomMessage,  // custom e-mail message read (or found missing)
        StartCustomEngines,  // custom engines added: start-up complete
    };

    // ui: the window's form, whose pages are the tabs; ctx: what the tabs
    // share (the window, the base folder, the endpoints, the Options, the
    // state); settings: read at start-up and written at shutdown (not owned).
    WorkbenchSession(Ui::Form1 *ui, const WorkbenchContext &ctx, SettingsStore *settings, QObject *parent = nullptr);

    // What start-up calls while FirstTime is yes; the sign-up window unless set.
    void setFirstUseSignUp(std::function<void()> show) { m_firstUseSignUp = std::move(show); }
    // The first-use sign-up window, modal.
    void showFirstUseSignUp();

    // Start-up: fills the controls, runs none of their handlers (none is
    // connected yet) and applies the proxy itself. Every failure is reported.
    void FormCreate();
    // Shutdown: what start-up read is written back; a file that cannot be
    // written is reported and the others are still saved.
    void FormClose();

    StartupStep step() const { return m_step; }
    bool complete() const { return m_step == StartCustomEngines; }
    // FirstTime as read at start-up (true on a first start).
    bool firstTime() const { return m_firstTime; }

private:
    // The tabs start-up fills.
    SiteDataTab *siteData() const;
    EnginesTab *engines() const;
    SearchTab *search() const;
    OptionsTab *optionsTab() const;

    void readSettings();
    void writeSettings();
    void showVersionNotice();

    Ui::Form1 *ui;
    WorkbenchContext m_ctx;
    SettingsStore *m_settings;
    std::function<void()> m_firstUseSignUp;
    StartupStep m_step = StartNotRun;
    bool m_firstTime = false;
    bool m_settingsRead = false;       // settings read: written back at exit
    bool m_lastSiteRead = false;       // last.lmx read: written back at exit
    bool m_customMessageRead = false;  // custmsg.lmx read (or found missing): written back
};
