/*
 * Drives the ranking check from the Ranking tab. attach() builds eight rows of check box, digit
 * and lamp, and creates a RankCheck on the ranking HTTP client. connectHandlers() gives the check
 * its phrase and ticked-engine sources and routes its signals to the rows, the memo and Edit1.
 * rankbtnClick() runs one check at a time and waits for it to finish. While a check runs,
 * prepareClose() aborts it and defers the window's close until run() returns. The report buttons
 * build a RankReportData from the controls and save it as text or HTML, or mail it.
 */
#include "rankingtab.h"
#include "ui_submitUnit.h"

#include "apperror.h"
#include "dropdownwatcher.h"
#include "emailreport.h"
#include "httpclient.h"
#include "lamp.h"
#include "ledcounter.h"
#include "messages.h"
#include "options.h"
#include "plainlist.h"
#include "profilestore.h"
#include "rankcheck.h"
#include "rankinf.h"
#include "rankreportsave.h"

#include <QCheckBox>
#include <QTimer>

#include <climits>

namespace {

// Used when the Options time-out is missing, not a number, or out of range.
const int kDefaultTimeoutSeconds = 60;

}  // namespace

RankingTab::RankingTab(QWidget *parent) : WorkbenchTab(parent)
{}

void RankingTab::attach(Ui::Form1 *form, const WorkbenchContext &ctx)
{
    WorkbenchTab::attach(form, ctx);
    m_rows = {{
        {ui->iscb, ui->isdigit, ui->isled},
        {ui->yhcb, ui->yhdigit, ui->yhled},
        {ui->avcb, ui->avdigit, ui->avled},
        {ui->aolcb, ui->aoldigit, ui->aolled},
        {ui->lycb, ui->lydigit, ui->lyled},
        {ui->excb, ui->exdigit, ui->exled},
        {ui->hbcb, ui->hbdigit, ui->hbled},
        {ui->wccb, ui->wcdigit, ui->wcled},
    }};
    for (const Row &r : m_rows) {
        // Positions shown range from 0 to 999; the lamps use a dark green when they are off.
        r.digit->setRange(0, 999);
        r.led->setOffColor(QColor(0, 0x44, 0));
    }
    m_check = new RankCheck(m_ctx.rankHttp, m_ctx.endpoints, this);
    m_check->setObjectName(QStringLiteral("rankCheck"));
}

void RankingTab::connectHandlers()
{
    // The check reads the phrase and the ticked engines from the controls through these callbacks,
    // rather than receiving copies of them.
    m_check->setPhraseSource([this] { return ui->keyphraseedit->text(); });
    m_check->setTickedSource([this](RankEngine e) { return row(e).box->isChecked(); });
    connect(m_check, &RankCheck::phraseChanged, ui->keyphraseedit, &QLineEdit::setText);
    connect(m_check, &RankCheck::captionChanged, this,
            [this](RankEngine e, const QString &caption) { row(e).box->setText(caption); });
    connect(m_check, &RankCheck::positionChanged, this,
            [this](RankEngine e, int position) { row(e).digit->setValue(position); });
    connect(m_check, &RankCheck::lampChanged, this, [this](RankEngine e, bool on) { row(e).led->setOn(on); });
    connect(m_check, &RankCheck::memoCleared, ui->rankmemo, &QPlainTextEdit::clear);
    connect(m_check, &RankCheck::memoAppended, ui->rankmemo, &QPlainTextEdit::appendPlainText);
    connect(m_check, &RankCheck::altaVistaUrl, ui->Edit1, &QLineEdit::setText);
    connect(m_check, &RankCheck::errorMessage, this,
            [this](const QString &text) { Messages::show(m_ctx.window, text); });

    connect(ui->rankbtn, &QAbstractButton::clicked, this, &RankingTab::rankbtnClick);
    connect(new DropDownWatcher(ui->sitetorankedit), &DropDownWatcher::aboutToDropDown, this,
            &RankingTab::sitetorankeditDropDown);
    connect(ui->TransparentButton5, &QAbstractButton::clicked, this, &RankingTab::TransparentButton5Click);
    connect(ui->debugb, &QAbstractButton::clicked, this, &RankingTab::debugbClick);
    connect(ui->ranktextbtn, &QAbstractButton::clicked, this, &RankingTab::ranktextbtnClick);
    connect(ui->rankhtmlbtn, &QAbstractButton::clicked, this, &RankingTab::rankhtmlbtnClick);
    connect(ui->rankemailbtn, &QAbstractButton::clicked, this, &RankingTab::rankemailbtnClick);
}

bool RankingTab::isChecking() const
{
    return m_check && m_check->isRunning();
}

void RankingTab::rankbtnClick()
{
    // One check at a time on the one ranking client.
    if (isChecking())
        return;
    guarded(m_ctx.window, [&] {
        // Each page may take the Options tab's time-out; a time-out that is
        // no usable number of seconds gives the default.
        int seconds =
            m_ctx.options ? strToIntDef(m_ctx.options->httpTimeout, kDefaultTimeoutSeconds) : kDefaultTimeoutSeconds;
        if (seconds < 1 || seconds > INT_MAX / 1000)
            seconds = kDefaultTimeoutSeconds;
        m_check->setEndpoints(m_ctx.endpoints);
        m_check->setTimeout(seconds * 1000);
        // The button is disabled for the run, and Enable's destructor re-enables it on every exit
        // from the lambda, including an exception thrown by run().
        ui->rankbtn->setEnabled(false);
        struct Enable
        {
            QWidget *button;
            ~Enable() { button->setEnabled(true); }
        } enable{ui->rankbtn};
        m_check->run(ui->sitetorankedit->currentText(), ui->depthedit->currentText());
    });
    // prepareClose() sets this flag during a run. The close is posted with a zero-delay timer so
    // that it happens after this handler has returned.
    if (m_closeAfterCheck) {
        m_closeAfterCheck = false;
        QTimer::singleShot(0, m_ctx.window, &QWidget::close);
    }
}

// Returns false to refuse the close while a check is running. The abort makes run() return, and
// rankbtnClick() then closes the window.
bool RankingTab::prepareClose()
{
    if (!isChecking())
        return true;
    m_closeAfterCheck = true;
    m_check->abort();
    return false;
}

// The list is reloaded from the URLs file at each drop-down. The typed text is saved before
// clear() and restored afterwards, because clearing the combo also clears its edit text. If there
// is no URLs file, the list is left as it was.
void RankingTab::sitetorankeditDropDown()
{
    guarded(m_ctx.window, [&] {
        const QString path = ProfileStore(m_ctx.sitesDir()).urlsPath();
        if (!PlainList::exists(path))
            return;
        const QStringList urls = PlainList::read(path);
        const QString typed = ui->sitetorankedit->currentText();
        ui->sitetorankedit->clear();
        ui->sitetorankedit->addItems(urls);
        ui->sitetorankedit->setEditText(typed);
    });
}

void RankingTab::TransparentButton5Click()
{
    guarded(m_ctx.window, [&] {
        Trankinf rankinf(m_ctx.window);
        rankinf.exec();
    });
}

// This reveals the memo and the AltaVista URL edit, which receive the check's diagnostic output.
void RankingTab::debugbClick()
{
    ui->rankmemo->setVisible(true);
    ui->Edit1->setVisible(true);
}

// Every engine's ticked state and shown position are recorded, and the branding comes from Options
// when Options exist. stampNow() records the time the report is built.
RankReportData RankingTab::reportData() const
{
    RankReportData d;
    d.site = ui->sitetorankedit->currentText();
    d.phrase = ui->keyphraseedit->text();
    d.depth = ui->depthedit->currentText();
    for (const RankEngine e : rankEngines())
        d.engine(e) = {row(e).box->isChecked(), row(e).digit->value()};
    if (m_ctx.options) {
        d.brandName = m_ctx.options->emberName;
        d.brandUrl = m_ctx.options->emberUrl;
    }
    d.stampNow();
    return d;
}

void RankingTab::ranktextbtnClick()
{
    RankReportSave::saveText(m_ctx.window, reportData());
}

void RankingTab::rankhtmlbtnClick()
{
    RankReportSave::saveHtml(m_ctx.window, reportData());
}

// The state is marked as a ranking e-mail rather than a submission e-mail. If the settings fail
// the opening check, its message is shown and nothing is sent. With no custom-message source set,
// the body has no custom lines.
void RankingTab::rankemailbtnClick()
{
    guarded(m_ctx.window, [&] {
        m_ctx.state->emailsubmit = false;
        m_ctx.state->emailrank = true;
        const EmailReportSettings settings = MailReport::settingsFrom(*m_ctx.options);
        const MailError missing = MailReport::openingCheck(settings);
        if (missing.failed()) {
            Messages::show(m_ctx.window, missing.text);
            return;
        }
        const RankReportData data = reportData();
        const QStringList custom = m_customMessage ? m_customMessage() : QStringList();
        Temailreport::showModal(m_ctx.window, settings,
                                MailReport::reportBody(custom, rankTextReportLines(data, RankTextLayout::Mail),
                                                       data.brandName, data.brandUrl));
    });
}
