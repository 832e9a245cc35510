#include "workbenchtab.h"

#include "focusentryfilter.h"

WorkbenchTab::WorkbenchTab(QWidget *parent) : QWidget(parent)
{}

WorkbenchTab::~WorkbenchTab()
{
    // The subclass is gone: nothing may call its handlers while the controls
    // below are destroyed (a control that loses the focus would).
    for (const QPointer<FocusEntryFilter> &f : std::as_const(m_filters)) {
        if (f)
            f->detach();
    }
}

void WorkbenchTab::attach(Ui::Form1 *form, const WorkbenchContext &ctx)
{
    ui = form;
    m_ctx = ctx;
}

FocusEntryFilter *WorkbenchTab::watchFocus(QWidget *area)
{
    FocusEntryFilter *f = FocusEntryFilter::install(area);
    m_filters.append(f);
    return f;
}
