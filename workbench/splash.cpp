/*
 * Builds a borderless 270 by 90 window centred on its screen's available area, and starts a
 * repeating 1800 ms timer whose ticks clear the wait flag.
 */
#include "splash.h"
#include "ui_splash.h"

#include <QScreen>
#include <QTimer>

static void initSplashResources()
{
    Q_INIT_RESOURCE(images);
}

Tsplashfrm::Tsplashfrm(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ui(new Ui::splashfrm)
{
    initSplashResources();
    ui->setupUi(this);
    setFixedSize(270, 90);
    if (QScreen *scr = screen())
        move(scr->availableGeometry().center() - rect().center());

    m_splashtimer = new QTimer(this);
    m_splashtimer->setObjectName(QStringLiteral("splashtimer"));
    m_splashtimer->setInterval(1800);
    connect(m_splashtimer, &QTimer::timeout, this, &Tsplashfrm::splashtimerTimer);
    // FormCreate raises the wait flag before the timer starts, so it stays raised until the first
    // tick, 1800 ms later.
    FormCreate();
    m_splashtimer->start();
}

Tsplashfrm::~Tsplashfrm()
{
    delete ui;
}

void Tsplashfrm::FormCreate()
{
    m_splashwait = true;
}

void Tsplashfrm::splashtimerTimer()
{
    m_splashwait = false;
}
