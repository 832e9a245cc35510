#pragma once
// The Submit tab (`TabSheet3`): Sites to Submit (`ListBox4`) with the batch
// lists, the copy of the engines to submit (`ListBox3`), and the run
// controls, which the RunPanel holds.
#include "workbenchtab.h"

#include <QList>
#include <QPair>
#include <QPointer>

class RunPanel;
class SubmitReports;

class SubmitTab : public WorkbenchTab
{
    Q_OBJECT
public:
    explicit SubmitTab(QWidget *parent = nullptr);

    void attach(Ui::Form1 *ui, const WorkbenchContext &ctx) override;
    void connectHandlers() override;

    RunPanel *runPanel() const { return m_run; }
    SubmitReports *reports() const { return m_reports; }  // "Text", "HTML", "E-Mail", automatic reports

    // The sites to submit, in order.
    QStringList sites() const;

public slots:
    // `ListBox3` := the engines chosen on the Engines tab.
    void showEngines(const QStringList &engines);
    // `Label2` := "Engines to Submit:", `ledn1` := count.
    void showEngineCount(int count);
    // Another tab was chosen: the site combo takes the site's URL, and the
    // engine counter the number of engines.
    void pageChanged();
    // A run starts or ends: the buttons that change the sites follow.
    void setRunning(bool running);

    // Adds each URL to Sites to Submit, in its sorted place, duplicates kept.
    void queueSites(const QStringList &urls);

    void TabSheet3Enter();             // the focus moves into the tab: adds the site's URL
    void sitestosubmitcbEnter();       // the focus enters `sitestosubmitcb`: stored sites offered
    void siestosubmitaddbClick();      // "Add"
    void sitestosubmitRemovebClick();  // "Remove"
    void BitBtn10Click();              // "Save List"
    void BitBtn9Click();               // "Load List"

private:
    // Is `text` an item of `ListBox4` (whole text, case-sensitive)?
    bool insitelist(const QString &text) const;
    bool listsLocked() const { return m_ctx.running(); }

    RunPanel *m_run = nullptr;
    SubmitReports *m_reports = nullptr;
    QList<QPair<QPointer<QWidget>, bool>> m_lockedButtons;  // and their states before the run
};
