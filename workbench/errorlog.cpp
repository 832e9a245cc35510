/*
 * Implements the error-log window and the shared clear action. clearLog() clears error.log through
 * ErrorLogFile inside guarded(), runs the caller's callback, and shows the confirmation only when
 * both finished. The window owns its generated form through a unique_ptr, fills lTrace from the
 * given lines and reads them back. Its Clear button calls clearLog() with a callback that empties
 * the list.
 */
#include "errorlog.h"

#include "errorlogfile.h"
#include "messages.h"
#include "ui_errorlog.h"

#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

bool Tlogview::clearLog(QWidget *parent, const QString &baseDir, const std::function<void()> &afterClear)
{
    // done is set last inside the block, so an error from clear() or from the callback leaves it
    // false and no confirmation appears.
    bool done = false;
    guarded(parent, [&] {
        ErrorLogFile::clear(baseDir);
        if (afterClear)
            afterClear();
        done = true;
    });
    if (done)
        Messages::show(parent, QStringLiteral("Error Log Cleared"));
    return done;
}

Tlogview::Tlogview(const QString &baseDir, QWidget *parent)
    : QDialog(parent), m_baseDir(baseDir), m_form(std::make_unique<Ui::logview>())
{
    m_form->setupUi(this);
    m_form->BitBtn8->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_form->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    // Esc reaches "Close" through QDialog::reject, which hides the window.
    connect(m_form->BitBtn8, &QPushButton::clicked, this, &Tlogview::BitBtn8Click);
    connect(m_form->BitBtn1, &QPushButton::clicked, this, &Tlogview::BitBtn1Click);

    // Before the window is shown, screen() gives the screen it would open on; the window is
    // centred in that screen's available area.
    if (QScreen *scr = screen())
        move(scr->availableGeometry().center() - rect().center());
}

Tlogview::~Tlogview() = default;

QListWidget *Tlogview::lTrace() const
{
    return m_form->lTrace;
}

QPushButton *Tlogview::clearButton() const
{
    return m_form->BitBtn8;
}

QPushButton *Tlogview::closeButton() const
{
    return m_form->BitBtn1;
}

void Tlogview::setLines(const QStringList &lines)
{
    m_form->lTrace->clear();
    m_form->lTrace->addItems(lines);
}

QStringList Tlogview::lines() const
{
    QStringList result;
    for (int i = 0; i < m_form->lTrace->count(); ++i)
        result << m_form->lTrace->item(i)->text();
    return result;
}

void Tlogview::clearLines()
{
    m_form->lTrace->clear();
}

void Tlogview::BitBtn8Click()
{
    // The list is emptied only after the file was cleared, through the callback.
    clearLog(this, m_baseDir, [this] { clearLines(); });
}

void Tlogview::BitBtn1Click()
{
    reject();
}
