#pragma once
// Three-digit LED number: keeps its value within [minimum, maximum] and shows
// 0 as an empty display.
#include <QLCDNumber>

class LedCounter : public QLCDNumber
{
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue)
public:
    explicit LedCounter(QWidget *parent = nullptr);
    int value() const;
    void setRange(int minimum, int maximum);
    int minimum() const;
    int maximum() const;
    QString shownText() const;  // the digits on display; empty for 0
public slots:
    void setValue(int value);

private:
    int m_value = 0;
    int m_min = 0;
    int m_max = 999;
    QString m_shown;
};
