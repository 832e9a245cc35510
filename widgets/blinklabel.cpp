#include "blinklabel.h"

BlinkLabel::BlinkLabel(QWidget *parent) : QLabel(parent)
{
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_visible = !m_visible;
        update();
    });
}

bool BlinkLabel::isBlinking() const
{
    return m_blinking;
}

bool BlinkLabel::isTextVisible() const
{
    return m_visible;
}

void BlinkLabel::setBlinking(bool on)
{
    if (on == m_blinking)
        return;
    m_blinking = on;
    // Steady text when not blinking; blinking starts with the text shown.
    m_visible = true;
    if (on)
        m_timer.start();
    else
        m_timer.stop();
    update();
}

void BlinkLabel::paintEvent(QPaintEvent *e)
{
    // Only the painting blinks: text(), tool tips and screen readers keep the text.
    if (m_visible)
        QLabel::paintEvent(e);
}
