#pragma once
// Tells when the keyboard focus of a window moves into an area (a tab page,
// a group of controls or a single control) from a control outside it, and
// when it moves out of it to another control of the same window.
//
// The filter is installed on the area it watches and lives as the area's
// child, so it goes when the area goes. The window's own focus control is what
// counts: focus that leaves for another window (a dialog, a popup list, a
// helper window) and comes back is neither a leaving nor an entry.
#include <QObject>
#include <QPointer>
#include <QWidget>

class FocusEntryFilter : public QObject
{
    Q_OBJECT
public:
    // Installs a filter on `area`; the filter is owned by `area`.
    static FocusEntryFilter *install(QWidget *area);

    QWidget *area() const { return m_area; }

    // Stops telling anything: for owners that go before the area does.
    void detach();

signals:
    void entered();  // the focus moved into the area (also as the window's first focus)
    void left();     // the focus moved from the area to another control of its window

private:
    explicit FocusEntryFilter(QWidget *area);
    void focusChanged(QWidget *now);
    bool inside(const QWidget *w) const;

    QWidget *m_area;
    QPointer<QWidget> m_previous;  // the window's focus control before `now`
};
