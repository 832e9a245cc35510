/*
 * Builds the Submit tab's submission reports from the window's current state, then writes them as
 * text or HTML files or sends them by e-mail. attach must come before connectHandlers, because the
 * handlers and reportData reach the widgets and shared state through the stored ui and context.
 * The Text and HTML buttons clear the shared autoreport flag, ask for a file, keep it in
 * m_chosenPath and call save. savehtm and savetext call save with whatever autoreport and
 * m_chosenPath hold at that moment. E-mail goes either through the report window (BitBtn3Click) or
 * is sent directly (sendmail).
 */
#include "submitreports.h"
#include "ui_submitUnit.h"

#include "apperror.h"
#include "emailreport.h"
#include "filechooser.h"
#include "messages.h"
#include "options.h"
#include "sortedlist.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

using Format = SubmissionReport::Format;

SubmitReports::SubmitReports(QObject *parent) : QObject(parent)
{}

// The context is copied, but its state, options and site pointers still lead to the window's
// shared objects, so later reports see changes made there.
void SubmitReports::attach(Ui::Form1 *form, const WorkbenchContext &ctx)
{
    ui = form;
    m_ctx = ctx;
}

void SubmitReports::connectHandlers()
{
    connect(ui->BitBtn13, &QAbstractButton::clicked, this, &SubmitReports::BitBtn13Click);
    connect(ui->BitBtn14, &QAbstractButton::clicked, this, &SubmitReports::BitBtn14Click);
    connect(ui->BitBtn3, &QAbstractButton::clicked, this, &SubmitReports::BitBtn3Click);
}

// Rebuilt on every call from the shared run state, the success and failed lists, the site record
// and the name and URL from options, so each report matches the window at the moment it is
// written.
SubmissionReportData SubmitReports::reportData() const
{
    SubmissionReport::RunOutcome run;
    run.runStarted = state().runstarted;
    run.runCompleted = state().runcompleted;
    run.description = state().descline;
    run.succeeded = SortedList::items(ui->successlist);
    run.failed = SortedList::items(ui->failedlist);
    return SubmissionReport::reportData(m_ctx.site->siteRecord(), run, m_ctx.options->emberName,
                                        m_ctx.options->emberUrl);
}

void SubmitReports::BitBtn13Click()
{
    guarded(m_ctx.window, [&] { chooseAndSave(Format::Text); });
}

void SubmitReports::BitBtn14Click()
{
    guarded(m_ctx.window, [&] { chooseAndSave(Format::Html); });
}

void SubmitReports::chooseAndSave(Format format)
{
    // Clearing autoreport first makes save write to the chosen file and throw on failure, instead
    // of taking the automatic path.
    state().autoreport = false;
    const SubmissionReport::SaveDialogText text = SubmissionReport::saveDialog(format);
    FileChooser::Request request;
    request.save = true;
    request.title = text.title;
    request.filter = text.filter;
    request.defaultSuffix = text.defaultSuffix;
    request.fileName = text.fileName;
    const QString path = FileChooser::save(m_ctx.window, request);
    // An empty path means the dialog was cancelled: nothing is written, and m_chosenPath keeps the
    // earlier file.
    if (path.isEmpty())
        return;
    m_chosenPath = path;
    save(format);
    // The warning depends on how many sites ListBox4 holds, and it comes after the file is saved.
    if (SubmissionReport::needsMultiSiteWarning(ui->ListBox4->count()))
        Messages::show(m_ctx.window, SubmissionReport::multiSiteWarning());
}

void SubmitReports::savehtm()
{
    save(Format::Html);
}

void SubmitReports::savetext()
{
    save(Format::Text);
}

void SubmitReports::save(Format format)
{
    const SubmissionReportData data = reportData();
    if (state().autoreport) {
        // An automatic report that cannot be written is shown, and the run
        // goes on with the next site.
        const SubmissionReport::WriteError error = SubmissionReport::writeAutomatic(m_ctx.progdir, data, format);
        if (error.failed())
            Messages::error(m_ctx.window, error.text);
        return;
    }
    const SubmissionReport::WriteError error = SubmissionReport::write(m_chosenPath, data, format);
    // A failed manual write throws AppError out of save, so the saved message is not shown.
    if (error.failed())
        throw AppError(error.text);
    Messages::show(m_ctx.window, SubmissionReport::savedMessage(format));
}

void SubmitReports::BitBtn3Click()
{
    guarded(m_ctx.window, [&] {
        // The flags are set before the settings check, so they stay set even when a setting is
        // missing and the handler returns.
        state().emailsubmit = true;
        state().emailrank = false;
        const EmailReportSettings settings = MailReport::settingsFrom(*m_ctx.options);
        const MailError missing = MailReport::openingCheck(settings);
        if (missing.failed()) {
            Messages::show(m_ctx.window, missing.text);
            return;
        }
        if (SubmissionReport::needsMultiSiteWarning(ui->ListBox4->count()))
            Messages::show(m_ctx.window, SubmissionReport::multiSiteWarning());
        // With no custom-message source set, the body is built with an empty list.
        const QStringList custom = m_customMessage ? m_customMessage() : QStringList();
        Temailreport::showModal(m_ctx.window, settings, MailReport::submissionBody(custom, reportData()));
    });
}

void SubmitReports::sendmail()
{
    const EmailReportSettings settings = MailReport::settingsFrom(*m_ctx.options);
    // A missing setting shows no dialog here: the label turns red and shows the notice, and the
    // e-mail flags are left as they were.
    if (!MailReport::autoMailReady(settings)) {
        QPalette palette = ui->sitestosubmitl->palette();
        palette.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
        ui->sitestosubmitl->setPalette(palette);
        ui->sitestosubmitl->setText(MailReport::autoMailNotReadyText());
        return;
    }
    state().emailsubmit = true;
    state().emailrank = false;
    const QStringList custom = m_customMessage ? m_customMessage() : QStringList();
    // The dialog loads its data, is addressed to the e-mail in the site record and sends directly,
    // without being shown as a modal window.
    Temailreport dialog(settings, MailReport::submissionBody(custom, reportData()), m_ctx.window);
    dialog.loaddata();
    dialog.setRecipient(m_ctx.site->siteRecord().email);
    dialog.sendAutomatically();
}
