#pragma once
// Tells when a combo box is about to open its list, before the list opens, so
// that its items can be refilled first: a press on the combo's arrow (the
// edit line of an editable combo takes its own presses), F4, or Alt with the
// Up or Down arrow key.
#include <QObject>

class QComboBox;

class DropDownWatcher : public QObject
{
    Q_OBJECT
public:
    // Watches `combo`; owned by it.
    explicit DropDownWatcher(QComboBox *combo);

signals:
    void aboutToDropDown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *m_combo;
};
