/*
 * Runs the Update Data Files dialog. A child DataUpdate does the download and the install, and its
 * signals feed the status label, the log list and the two progress bars. Start Update copies the
 * URL from the hidden field and downloads; on success it calls the hidden unzip handler to
 * install. The install outcome decides whether the dialog reports completion and accepts. Cancel
 * and the close box both abort the DataUpdate before closing.
 */
#include "geteng.h"
#include "ui_geteng.h"

#include "dataupdate.h"
#include "messages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>

Tgeteng::Tgeteng(const QString &baseDir, QWidget *parent)
    : QDialog(parent), ui(new Ui::geteng), m_update(new DataUpdate(baseDir, this))
{
    ui->setupUi(this);
    setModal(true);
    // The unzip button, URL, archive path and log list stay hidden; the code still sets and reads
    // them.
    ui->Button2->hide();
    ui->tURL->hide();
    ui->tDiskfile->hide();
    ui->lTrack->hide();
    ui->percent->setRange(0, 100);
    ui->percent->setValue(0);
    // The bar starts at range 0..1 so it draws empty until downloadRange or progress sets the real
    // maximum.
    ui->bar->setRange(0, 1);
    ui->bar->setValue(0);
    ui->tDiskfile->setText(m_update->archivePath());
    if (QScreen *scr = screen())
        move(scr->availableGeometry().center() - rect().center());

    connect(ui->Button1, &QPushButton::clicked, this, &Tgeteng::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &Tgeteng::Button2Click);
    connect(m_update, &DataUpdate::statusChanged, ui->Label4, &QLabel::setText);
    connect(m_update, &DataUpdate::logChanged, this, &Tgeteng::showLog);
    // qMax keeps the maximum at least 1, so a zero or unknown size never gives a 0..0 range.
    connect(m_update, &DataUpdate::downloadRange, this, [this](int maximum) { ui->bar->setMaximum(qMax(1, maximum)); });
    connect(m_update, &DataUpdate::downloadProgress, this, [this](const TransferView &view) {
        ui->bar->setMaximum(qMax(1, view.barMaximum));
        ui->bar->setValue(view.barValue);
        ui->percent->setValue(view.percent);
    });
    connect(m_update, &DataUpdate::barReset, this, [this] { ui->bar->setValue(0); });
    // The maximum is clamped to at least 1 and the value to at most count; for example, 5 done of
    // 3 shows 3 of 3. processEvents lets the bar repaint during unzipping while user input is held
    // back.
    connect(m_update, &DataUpdate::unzipProgress, this, [this](qint64 done, qint64 count) {
        ui->bar->setRange(0, int(qMax<qint64>(1, count)));
        ui->bar->setValue(int(qMin(done, count)));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

Tgeteng::~Tgeteng()
{
    delete ui;
}

QString Tgeteng::completeMessage()
{
    return QStringLiteral("Data File Update Complete");
}
QString Tgeteng::unzipErrorPrefix()
{
    return QStringLiteral("Error Msg from DLL: ");
}
QString Tgeteng::notUpdatedMessage()
{
    return QStringLiteral("The data files were not updated; they are as they were before.");
}

void Tgeteng::setArchiveUrl(const QString &url)
{
    ui->tURL->setText(url);
}

void Tgeteng::setProxy(const QString &host, quint16 port)
{
    m_update->setProxy(host, port);
}

void Tgeteng::showLog()
{
    const QStringList lines = m_update->log();
    // The progress line replaces the last one; otherwise lines are added.
    if (ui->lTrack->count() == lines.size() && !lines.isEmpty()) {
        ui->lTrack->item(lines.size() - 1)->setText(lines.last());
        return;
    }
    ui->lTrack->clear();
    ui->lTrack->addItems(lines);
}

void Tgeteng::Button1Click()
{
    // The check sits outside guarded(), so a second press shows nothing.
    if (m_update->isBusy())
        return;  // a second press while an update runs does nothing
    guarded(this, [&] {
        m_update->setUrl(ui->tURL->text());
        const UpdateError error = m_update->download();
        // Busy and Aborted end quietly; any other download error is thrown for guarded() to show.
        switch (error.kind) {
        case UpdateError::Kind::None:
            Button2Click();
            return;
        case UpdateError::Kind::Busy:
        case UpdateError::Kind::Aborted:
            return;
        default:
            throw AppError(error.text);
        }
    });
}

void Tgeteng::Button2Click()
{
    guarded(this, [&] {
        const UpdateError error = m_update->install();
        switch (error.kind) {
        case UpdateError::Kind::None:
            m_completed = true;
            Messages::show(this, completeMessage());
            accept();
            return;
        case UpdateError::Kind::Busy:
        case UpdateError::Kind::NoArchive:
            return;
        // An unzip error shows two messages and keeps the dialog open with m_completed still
        // false.
        case UpdateError::Kind::Unzip:
            Messages::show(this, unzipErrorPrefix() + error.text);
            Messages::show(this, notUpdatedMessage());
            return;
        default:
            // The data files were replaced, but the log could not be saved.
            m_completed = true;
            Messages::error(this, error.text);
            accept();
            return;
        }
    });
}

void Tgeteng::reject()
{
    // abort() runs before the base reject(), so a download in progress is stopped before the
    // dialog hides.
    m_update->abort();
    QDialog::reject();
}

void Tgeteng::closeEvent(QCloseEvent *event)
{
    m_update->abort();
    QDialog::closeEvent(event);
}
