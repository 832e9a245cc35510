/*
 * Watches the combo's own events and emits aboutToDropDown for a left press or double click, F4,
 * or Alt with Up or Down, while the combo is enabled.
 */
#include "dropdownwatcher.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>

DropDownWatcher::DropDownWatcher(QComboBox *combo) : QObject(combo), m_combo(combo)
{
    combo->installEventFilter(this);
}

bool DropDownWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_combo || !m_combo->isEnabled())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            emit aboutToDropDown();
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F4
            || ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && (key->modifiers() & Qt::AltModifier)))
            emit aboutToDropDown();
        break;
    }
    default:
        break;
    }
    // Never consumes the event, so the combo still opens its list after the signal's direct
    // handlers have run.
    return false;
}
