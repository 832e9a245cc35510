#pragma once
// The Engines tab (`TabSheet2`): the choice of engines to submit (`ListBox2`)
// from the available ones (`ListBox1`), and the saved engine lists. Each
// change of the choice is announced with enginesChanged(); the Submit tab
// shows it.
#include "workbenchtab.h"

#include <QList>
#include <QPair>
#include <QPointer>

class TextListModel;

class EnginesTab : public WorkbenchTab
{
    Q_OBJECT
public:
    explicit EnginesTab(QWidget *parent = nullptr);

    // `ListBox1` shows the available engines through a model of its own.
    void attach(Ui::Form1 *ui, const WorkbenchContext &ctx) override;
    void connectHandlers() override;

    // Start-up: `ListBox1` := `engines`, which are sorted already; `label1`
    // keeps its caption.
    void setAvailableEngines(const QStringList &engines);
    // The engines of `ListBox1`, in order.
    QStringList availableEngines() const;

    // The engines chosen, in order.
    QStringList engines() const;
    // `Label3` := their count followed by " Engines to be submitted", and
    // enginesChanged() with them.
    void refreshEngineCopy();

signals:
    void enginesChanged(const QStringList &engines);
    // "Select All Engines" and "Major Engines" show the count on the Submit tab.
    void engineCountShown(int count);
    // "Select All Engines" takes the user on to the Submit tab.
    void submitPageWanted();

public slots:
    // `ListBox1` := the engines, sorted; `label1` := their count.
    void showAvailableEngines(const QStringList &engines);
    void Button1Click();             // "Move Selected"
    void ListBox1DblClick();         // the same as Move Selected
    void Button2Click();             // "Select All Engines"
    void BitBtn5Click();             // "Major Engines"
    void Button3Click();             // "Clear All"
    void ListBox2DblClick();         // removes the engine double-clicked
    void ListBox1Click();            // the user changed the selection: count text
    void PageControl1Enter();        // the focus moves into the tabs: count text
    void TransparentButton4Click();  // "Save" an engine list
    void TransparentButton3Click();  // "Load" an engine list
    // A run starts or ends: the buttons that change the choice follow.
    void setRunning(bool running);

private:
    // Is `name` an item of `ListBox2` (whole text, case-sensitive)?
    bool inenglist(const QString &name) const;
    // The run reads the engine list by position: while it is in progress
    // nothing here changes it.
    bool listsLocked() const { return m_ctx.running(); }

    QString availableCountText() const;

    TextListModel *m_available = nullptr;                   // the rows of `ListBox1`
    QList<QPair<QPointer<QWidget>, bool>> m_lockedButtons;  // and their states before the run
};
