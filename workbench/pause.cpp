#include "pause.h"

#include "messages.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TPause::TPause(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Pause"));
    setWindowTitle(QStringLiteral("Lumaro Paused"));
    // A title bar without a close box (nor any other button).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    m_text = new QLabel(QStringLiteral("The current submission run is paused.  Press 'Resume' to continue."), this);
    m_text->setObjectName(QStringLiteral("Label1"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);

    m_resume = new QPushButton(QStringLiteral("&Resume"), this);
    m_resume->setObjectName(QStringLiteral("BitBtn1"));
    m_resume->setAccessibleName(QStringLiteral("Resume"));
    m_resume->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_resume->setDefault(true);
    m_resume->setAutoDefault(true);
    connect(m_resume, &QPushButton::clicked, this, &TPause::BitBtn1Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_resume);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);

    resize(320, 110);
    setFixedSize(size().expandedTo(minimumSizeHint()));
    if (QScreen *scr = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(scr->availableGeometry().center() - rect().center());
    m_resume->setFocus();
}

void TPause::BitBtn1Click()
{
    guarded(this, [&] {
        emit resumed();
        m_resuming = true;
        accept();
    });
}

void TPause::reject()
{
    // Only "Resume" ends the pause.
}

void TPause::closeEvent(QCloseEvent *event)
{
    if (m_resuming)
        event->accept();
    else
        event->ignore();
}
