#pragma once
// The splash window shown while the main window starts: no border, 270 by 90
// pixels, centred, the product picture. Its timer `splashtimer` (1800 ms) runs
// from creation; each tick clears `splashwait`, which the program start waits on.
#include <QWidget>

class QTimer;

namespace Ui {
class splashfrm;
}

class Tsplashfrm : public QWidget
{
    Q_OBJECT
public:
    explicit Tsplashfrm(QWidget *parent = nullptr);
    ~Tsplashfrm() override;

    bool splashwait() const { return m_splashwait; }
    QTimer *splashtimer() const { return m_splashtimer; }

public slots:
    void splashtimerTimer();

private:
    void FormCreate();

    Ui::splashfrm *ui;
    QTimer *m_splashtimer = nullptr;
    bool m_splashwait = false;
};
