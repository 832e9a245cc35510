#pragma once
// A status lamp: painted in its on colour while on (blinking at its interval,
// one second unless set) and in its off colour while off.
#include <QColor>
#include <QTimer>
#include <QWidget>

class Lamp : public QWidget
{
    Q_OBJECT
public:
    explicit Lamp(QWidget *parent = nullptr);
    void setOnColor(const QColor &c);
    QColor onColor() const;
    void setOffColor(const QColor &c);
    QColor offColor() const;
    void setBlinking(bool on);  // blink while on (default true)
    bool isBlinking() const;
    void setInterval(int ms);
    int interval() const;
    bool isOn() const;
    QColor shownColor() const;  // what is painted now
    QSize sizeHint() const override;
public slots:
    void setOn(bool on);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void restartBlink();
    QColor m_on = QColor(0, 255, 0);
    QColor m_off = QColor(0, 0x44, 0);
    bool m_isOn = false;
    bool m_blinking = true;
    bool m_phase = true;
    QTimer m_timer;
};
