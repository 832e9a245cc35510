#include "errorlog.h"

#include "errorlogfile.h"
#include "messages.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

bool Tlogview::clearLog(QWidget *parent, const QString &baseDir, const std::function<void()> &afterClear)
{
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
    : QDialog(parent), m_baseDir(baseDir)
{
    setObjectName(QStringLiteral("logview"));
    setWindowTitle(QStringLiteral("Lumaro Error Log"));
    setModal(false);

    m_lTrace = new QListWidget(this);
    m_lTrace->setObjectName(QStringLiteral("lTrace"));
    m_lTrace->setToolTip(QStringLiteral("Click the View Error Log Button to see the error log."));
    m_lTrace->setAccessibleName(QStringLiteral("Error log"));
    m_lTrace->setSortingEnabled(false);
    m_lTrace->setUniformItemSizes(true);
    m_lTrace->setSelectionMode(QAbstractItemView::ExtendedSelection);

    m_BitBtn8 = new QPushButton(QStringLiteral("Clear Error Log"), this);
    m_BitBtn8->setObjectName(QStringLiteral("BitBtn8"));
    m_BitBtn8->setToolTip(QStringLiteral("Delete Lumaro ErrorLog File."));
    m_BitBtn8->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_BitBtn8->setAutoDefault(false);

    m_BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    m_BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    m_BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_BitBtn1->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_BitBtn8);
    buttons->addWidget(m_BitBtn1);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lTrace, 1);
    layout->addLayout(buttons);

    // Esc reaches "Close" through QDialog::reject, which hides the window.
    connect(m_BitBtn8, &QPushButton::clicked, this, &Tlogview::BitBtn8Click);
    connect(m_BitBtn1, &QPushButton::clicked, this, &Tlogview::BitBtn1Click);

    resize(572, 365);
    if (QScreen *scr = screen())
        move(scr->availableGeometry().center() - rect().center());
}

void Tlogview::setLines(const QStringList &lines)
{
    m_lTrace->clear();
    m_lTrace->addItems(lines);
}

QStringList Tlogview::lines() const
{
    QStringList result;
    for (int i = 0; i < m_lTrace->count(); ++i)
        result << m_lTrace->item(i)->text();
    return result;
}

void Tlogview::clearLines()
{
    m_lTrace->clear();
}

void Tlogview::BitBtn8Click()
{
    clearLog(this, m_baseDir, [this] { clearLines(); });
}

void Tlogview::BitBtn1Click()
{
    reject();
}
