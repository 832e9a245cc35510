/*
 * Follows the application's focus changes and keeps the window's last focus control. It emits
 * entered or left when focus crosses the area's edge within the area's window.
 */
#include "focusentryfilter.h"

#include <QApplication>

FocusEntryFilter *FocusEntryFilter::install(QWidget *area)
{
    return new FocusEntryFilter(area);
}

FocusEntryFilter::FocusEntryFilter(QWidget *area) : QObject(area), m_area(area)
{
    setObjectName(QStringLiteral("focusEntryFilter"));
    // The connection ends with this object, that is with the area at the latest.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });
    if (QWidget *current = area->window()->focusWidget())
        m_previous = current;
}

void FocusEntryFilter::detach()
{
    disconnect(qApp, nullptr, this, nullptr);
}

bool FocusEntryFilter::inside(const QWidget *w) const
{
    return w && (w == m_area || m_area->isAncestorOf(w));
}

void FocusEntryFilter::focusChanged(QWidget *now)
{
    // Focus going to no widget or to another window is ignored, so a return from a dialog finds
    // the old control still stored and changes nothing.
    if (!now || now->window() != m_area->window())
        return;
    const QWidget *before = m_previous.data();
    m_previous = now;
    if (now == before)
        return;
    const bool wasInside = inside(before);
    const bool isInside = inside(now);
    if (isInside && !wasInside)
        emit entered();
    else if (wasInside && !isInside)
        emit left();
}
