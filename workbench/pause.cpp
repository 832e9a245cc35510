/*
 * Sets up the fixed-size pause dialog with its single Resume button, centred on the screen. Escape
 * and close requests are ignored until Resume has been pressed, which emits resumed() and then
 * accepts the dialog.
 */
#include "pause.h"

#include "messages.h"
#include "ui_pause.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

TPause::TPause(QWidget *parent) : QDialog(parent), m_form(std::make_unique<Ui::Pause>())
{
    m_form->setupUi(this);
    // A title bar without a close box (nor any other button).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_form->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    connect(m_form->BitBtn1, &QPushButton::clicked, this, &TPause::BitBtn1Click);

    // The size is fixed at whichever is larger of the form's size and its minimum size hint, so
    // the layout is never squeezed.
    setFixedSize(size().expandedTo(minimumSizeHint()));
    if (QScreen *scr = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(scr->availableGeometry().center() - rect().center());
    m_form->BitBtn1->setFocus();
}

TPause::~TPause() = default;

QPushButton *TPause::resumeButton() const
{
    return m_form->BitBtn1;
}

// resumed() is emitted before the dialog is accepted. m_resuming is set before accept() so that
// closeEvent lets the window close from then on.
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

// Until Resume sets m_resuming, every close request is ignored, so the pause cannot end any other
// way.
void TPause::closeEvent(QCloseEvent *event)
{
    if (m_resuming)
        event->accept();
    else
        event->ignore();
}
