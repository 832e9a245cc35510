#pragma once
// The base of every tab page of the main window (see README.md). Each page of
// submitUnit.ui is promoted to its own subclass; the main window then
//   1. calls attach(ui, ctx) on every tab before start-up fills the controls,
//   2. runs start-up,
//   3. calls connectHandlers() on every tab, so filling the controls ran none.
#include "workbenchcontext.h"

#include <QPointer>
#include <QWidget>

class FocusEntryFilter;
namespace Ui {
class Form1;
}

class WorkbenchTab : public QWidget
{
    Q_OBJECT
public:
    explicit WorkbenchTab(QWidget *parent = nullptr);
    ~WorkbenchTab() override;

    // Takes the form's controls and what the window shares. Sets up what
    // triggers no handler (icons, tool tips); connects nothing yet.
    virtual void attach(Ui::Form1 *ui, const WorkbenchContext &ctx);
    // Connects the tab's handlers; called once start-up has filled the controls.
    virtual void connectHandlers() {}

protected:
    // A focus-entry filter on `area`, dropped when this tab goes (before the
    // controls it watches).
    FocusEntryFilter *watchFocus(QWidget *area);

    Ui::Form1 *ui = nullptr;
    WorkbenchContext m_ctx;

private:
    QList<QPointer<FocusEntryFilter>> m_filters;
};
