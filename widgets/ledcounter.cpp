#include "ledcounter.h"

LedCounter::LedCounter(QWidget *parent)
    : QLCDNumber(3, parent)
{
    setSegmentStyle(QLCDNumber::Flat);
    setMode(QLCDNumber::Dec);
    setValue(0);
}

int LedCounter::value() const
{
    return m_value;
}

void LedCounter::setRange(int minimum, int maximum)
{
    if (maximum < minimum)
        maximum = minimum;
    m_min = minimum;
    m_max = maximum;
    setValue(m_value);
}

int LedCounter::minimum() const
{
    return m_min;
}

int LedCounter::maximum() const
{
    return m_max;
}

QString LedCounter::shownText() const
{
    return m_shown;
}

void LedCounter::setValue(int value)
{
    m_value = qBound(m_min, value, m_max);
    // Leading zeros are blank, and so is a zero value.
    m_shown = m_value == 0 ? QString() : QString::number(m_value);
    display(m_shown);
}
