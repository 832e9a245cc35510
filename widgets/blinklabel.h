#pragma once
// A label that can blink its text (shown and hidden every half second).
#include <QLabel>
#include <QTimer>

class BlinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit BlinkLabel(QWidget *parent = nullptr);
    bool isBlinking() const;
    bool isTextVisible() const;
public slots:
    void setBlinking(bool on);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QTimer m_timer;
    bool m_blinking = false;
    bool m_visible = true;
};
