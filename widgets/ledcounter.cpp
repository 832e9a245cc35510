#include "ledcounter.h"

namespace {
const int kLargest = 999;  // three digits
}

LedCounter::LedCounter(QWidget *parent) : QLCDNumber(3, parent)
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
    // The display holds three digits and counts things: the range stays
    // within 0..999, so that no value it keeps overflows the display.
    m_min = qBound(0, minimum, kLargest);
    m_max = qBound(m_min, maximum, kLargest);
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
