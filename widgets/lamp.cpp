/*
 * Paints a circle in the on or off colour; a timer flips the blink phase while the lamp is on and
 * blinking.
 */
#include "lamp.h"

#include <QPainter>

Lamp::Lamp(QWidget *parent) : QWidget(parent)
{
    m_timer.setInterval(1000);
    // Each tick flips the phase, so at the default 1000 ms one on-and-off cycle lasts two seconds.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_phase = !m_phase;
        update();
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Lamp::setOnColor(const QColor &c)
{
    m_on = c;
    update();
}

QColor Lamp::onColor() const
{
    return m_on;
}

void Lamp::setOffColor(const QColor &c)
{
    m_off = c;
    update();
}

QColor Lamp::offColor() const
{
    return m_off;
}

void Lamp::setBlinking(bool on)
{
    m_blinking = on;
    restartBlink();
}

bool Lamp::isBlinking() const
{
    return m_blinking;
}

void Lamp::setInterval(int ms)
{
    // A zero or negative interval becomes 1 ms.
    m_timer.setInterval(qMax(1, ms));
}

int Lamp::interval() const
{
    return m_timer.interval();
}

bool Lamp::isOn() const
{
    return m_isOn;
}

QColor Lamp::shownColor() const
{
    return (m_isOn && m_phase) ? m_on : m_off;
}

QSize Lamp::sizeHint() const
{
    return QSize(16, 16);
}

void Lamp::setOn(bool on)
{
    // Repeating the current state does nothing, so a blink in progress keeps its phase.
    if (on == m_isOn)
        return;
    m_isOn = on;
    restartBlink();
}

void Lamp::restartBlink()
{
    // Each switch on (or change of the blink setting) starts with the on colour.
    m_phase = true;
    if (m_isOn && m_blinking)
        m_timer.start();
    else
        m_timer.stop();
    update();
}

void Lamp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves room for the 1-pixel border: a 16 by 16 lamp draws a 14-pixel circle, and a lamp 2
    // pixels or less across draws nothing.
    const int side = qMin(width(), height()) - 2;
    if (side <= 0)
        return;
    const QRectF r((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    const QColor fill = shownColor();
    p.setPen(QPen(fill.darker(160), 1));
    p.setBrush(fill);
    p.drawEllipse(r);
}
