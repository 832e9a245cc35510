/*
 * Runs the batch-import dialog. It lists the files in the batch folder, and its buttons import the
 * selected files as profiles into the sites folder, import them and start a run, delete them, or
 * close the dialog. The list is read from the folder at construction and on each show the program
 * makes. Main-window actions come through AutobatchHost callbacks, and each one is checked before
 * it is called, so a callback that is not set is simply skipped.
 */
#include "batchrun.h"
#include "ui_batchrun.h"

#include "batchimport.h"
#include "help.h"
#include "messages.h"
#include "profilestore.h"

#include <QScreen>
#include <QShowEvent>

Tautobatch::Tautobatch(const QString &baseDir, QWidget *parent)
    : QDialog(parent), ui(new Ui::autobatch), m_baseDir(baseDir)
{
    ui->setupUi(this);
    setModal(false);
    Help::setHelpContext(this, 2003);
    if (QScreen *scr = screen())
        move(scr->availableGeometry().center() - rect().center());

    connect(ui->Button1, &QToolButton::clicked, this, &Tautobatch::Button1Click);
    connect(ui->Button2, &QToolButton::clicked, this, &Tautobatch::Button2Click);
    connect(ui->Button4, &QToolButton::clicked, this, &Tautobatch::Button4Click);
    connect(ui->Button3, &QToolButton::clicked, this, &Tautobatch::Button3Click);
    // Fills the list at once, before any show.
    FormShow();
}

Tautobatch::~Tautobatch()
{
    delete ui;
}

QString Tautobatch::batchDir() const
{
    return BatchImport::folder(m_baseDir);
}
QString Tautobatch::sitesDir() const
{
    return m_baseDir + QStringLiteral("/sites");
}

QString Tautobatch::savedMessage()
{
    return QStringLiteral("Batch Diretcory profiles have been saved as Lumaro Profiles.");
}

QString Tautobatch::deletedMessage()
{
    return QStringLiteral("Files Deleted");
}

QString Tautobatch::runInProgressMessage()
{
    return QStringLiteral("A submission run is already in progress.");
}

void Tautobatch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system; only shows made by the program read the
    // folder again.
    if (!event->spontaneous())
        FormShow();
}

void Tautobatch::FormShow()
{
    ui->files->clear();
    ui->files->addItems(BatchImport::listFiles(batchDir()));
}

QStringList Tautobatch::fileNames() const
{
    QStringList names;
    for (int row = 0; row < ui->files->count(); ++row)
        names.append(ui->files->item(row)->text());
    return names;
}

QStringList Tautobatch::selectedFiles() const
{
    QStringList names;
    for (int row = 0; row < ui->files->count(); ++row) {
        const QListWidgetItem *item = ui->files->item(row);
        if (item->isSelected())
            names.append(item->text());
    }
    return names;
}

bool Tautobatch::refusedDuringRun()
{
    // A host without isRunning counts as not running.
    if (m_host.isRunning && m_host.isRunning()) {
        Messages::show(this, runInProgressMessage());
        return true;
    }
    return false;
}

bool Tautobatch::savesite(QStringList *urls)
{
    // Cleared first, so an import that brings in nothing leaves it empty.
    m_importedprofile.clear();
    ProfileStore store(sitesDir());
    const BatchImportResult result =
        BatchImport::import(batchDir(), selectedFiles(), store, [this](const SiteRecord &record) {
            if (m_host.showRecord)
                m_host.showRecord(record);
        });
    // Set from the last imported record even when the import then stops on an error.
    if (!result.imported.isEmpty())
        m_importedprofile = result.imported.last().profile;
    if (!result.ok()) {
        Messages::error(this, result.error.text);
        return false;
    }
    // The URLs are filled only on success; a null pointer skips them.
    if (urls)
        *urls = result.urlsToSubmit();
    return true;
}

void Tautobatch::Button1Click()
{
    guarded(this, [&] {
        if (refusedDuringRun())
            return;
        QStringList urls;
        // When the import fails or is refused, no run starts.
        if (!savesite(&urls))
            return;
        if (m_host.startRun)
            m_host.startRun(urls, ui->allengines->isChecked());
    });
}

void Tautobatch::Button2Click()
{
    guarded(this, [&] {
        if (refusedDuringRun())
            return;
        if (savesite(nullptr))
            Messages::show(this, savedMessage());
    });
}

void Tautobatch::Button4Click()
{
    guarded(this, [&] {
        const QStringList failed = BatchImport::remove(batchDir(), selectedFiles());
        // The folder is read again even when some deletions failed, so the removed files drop out
        // of the list.
        FormShow();
        if (failed.isEmpty())
            Messages::show(this, deletedMessage());
        else
            Messages::show(this,
                           QStringLiteral("These files could not be deleted: ") + failed.join(QStringLiteral(", ")));
    });
}

void Tautobatch::Button3Click()
{
    close();
}
