#pragma once
// The main window of Lumaro. It builds the tabs (each page of the form is its
// own class, see README.md), connects them, and runs start-up and shutdown;
// the tabs hold the behaviour.
#include "endpoints.h"
#include "options.h"
#include "workbenchcontext.h"

#include <QMainWindow>
#include <QString>

class HttpClient;
class SettingsStore;
class QCloseEvent;
class QShowEvent;
class SiteDataTab;
class EnginesTab;
class SubmitTab;
class PageBuilderTab;
class SearchTab;
class RankingTab;
class OptionsTab;
class RunPanel;
class ImportAndUpdate;

namespace Ui {
class Form1;
}

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // baseDir: the base folder (the current directory at program start);
    // settings: where the settings are read at start-up and written at exit
    // (not owned; must outlive the window).
    TForm1(const QString &baseDir, SettingsStore *settings, QWidget *parent = nullptr);
    ~TForm1() override;

    // The window's controls, by the names of the form.
    Ui::Form1 *form() const { return ui; }

    // The tabs.
    SiteDataTab *siteData() const;
    EnginesTab *engines() const;
    SubmitTab *submit() const;
    PageBuilderTab *pageBuilder() const;
    SearchTab *search() const;
    RankingTab *ranking() const;
    OptionsTab *optionsTab() const;
    RunPanel *runPanel() const;
    // The engine-data update and Import and AutoRun.
    ImportAndUpdate *importAndUpdate() const { return m_importAndUpdate; }

    HttpClient *HTTP1 = nullptr;  // submission run
    HttpClient *HTTP2 = nullptr;  // ranking check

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
    StartupStep startupStep() const { return m_startupStep; }
    bool startupComplete() const { return m_startupStep == StartCustomEngines; }

    // What the tabs share.
    const WorkbenchContext &context() const { return m_ctx; }
    WorkbenchState &state() { return m_state; }
    const WorkbenchState &state() const { return m_state; }
    const Options &options() const { return m_options; }
    QString progdir() const { return m_ctx.progdir; }  // base folder followed by "/"
    QString sitesDir() const { return m_ctx.sitesDir(); }

    // "http://" + maker's host + "/home.htm" and + "/lumaro/home.htm".
    QString makerHomePage() const;
    QString productHomePage() const;

    // FirstTime as read at start-up (true on a first start).
    bool firstTime() const { return m_firstTime; }

public slots:
    void FormCreate();
    void FormShow();
    void FormClose();
    void PageControl1Change();  // another tab was chosen

    void Exit1Click();
    void Help2Click();
    void LumaroHomePage1Click();
    void QuillmarkHQHomePage1Click();
    void AboutLumaro1Click();  // the about box, modal

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // First-use sign-up (shown at start-up while FirstTime is yes).
    virtual void showFirstUseSignUp();
    // The automatic reports written after each site (HTML, text, e-mail).
    virtual void savehtm();
    virtual void savetext();
    virtual void sendmail();

private:
    void connectTabs();
    void readSettings();
    void writeSettings();
    void readVersionNotice();

    Ui::Form1 *ui = nullptr;
    SettingsStore *m_settings = nullptr;
    Options m_options;
    WorkbenchState m_state;
    WorkbenchContext m_ctx;
    StartupStep m_startupStep = StartNotRun;
    bool m_firstTime = false;
    bool m_settingsRead = false;       // settings read: written back at exit
    bool m_lastSiteRead = false;       // last.lmx read: written back at exit
    bool m_customMessageRead = false;  // custmsg.lmx read (or found missing): written back
    bool m_shown = false;
    bool m_switchingPage = false;  // the program, not the user, changes the page
    ImportAndUpdate *m_importAndUpdate = nullptr;
};
