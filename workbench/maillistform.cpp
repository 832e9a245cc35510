#include "maillistform.h"
#include "ui_maillistform.h"

#include "apperror.h"
#include "httpclient.h"
#include "messages.h"
#include "signup.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>

namespace {

// The busy cursor for the whole application while it lives, whatever way
// the wait ends.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

struct Recording
{
    bool on = false;
    QStringList showings;
};

Recording &recording()
{
    static Recording r;
    return r;
}

}  // namespace

void Tmaillist::showModal(const QString &formUrl, QWidget *parent)
{
    if (recording().on) {
        recording().showings.append(formUrl);
        return;
    }
    Tmaillist maillist(formUrl, parent);
    maillist.exec();
}

void Tmaillist::setRecording(bool on)
{
    recording().on = on;
}

bool Tmaillist::isRecording()
{
    return recording().on;
}

QStringList Tmaillist::recordedShowings()
{
    return recording().showings;
}

void Tmaillist::clearRecorded()
{
    recording().showings.clear();
}

Tmaillist::Tmaillist(const QString &formUrl, QWidget *parent)
    : QDialog(parent), ui(new Ui::maillist), m_formUrl(formUrl)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("maillist"));
    // An ordinary frame with its close button; no help button.
    setWindowFlags((windowFlags() | Qt::WindowCloseButtonHint) & ~Qt::WindowContextHelpButtonHint);
    resize(412, 357);

    // The proxy fields share the button's place and appear when it is pressed.
    ui->Label7->hide();
    ui->Edit4->hide();
    ui->Label8->hide();
    ui->Edit5->hide();

    HTTP3 = new HttpClient(this);
    HTTP3->setObjectName(QStringLiteral("HTTP3"));
    m_sender = new SignUp::Sender(HTTP3, this);

    connect(ui->Button1, &QPushButton::clicked, this, &Tmaillist::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &Tmaillist::Button2Click);
}

Tmaillist::~Tmaillist()
{
    delete ui;
}

void Tmaillist::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *scr = screen())
        move(scr->availableGeometry().center() - rect().center());
    // Start-up shows the window while the splash is on screen: above it.
    raise();
    activateWindow();
}

void Tmaillist::Button2Click()
{
    ui->Button2->hide();
    ui->Label7->show();
    ui->Edit4->show();
    ui->Label8->show();
    ui->Edit5->show();
}

void Tmaillist::Button1Click()
{
    guarded(this, [&] {
        if (m_sender->isBusy())
            return;
        SignUp::Form form;
        form.first = ui->Edit1->text();
        form.last = ui->Edit2->text();
        form.email = ui->Edit3->text();
        form.lumaroAnnouncements = ui->CheckBox1->isChecked();
        form.otherAnnouncements = ui->CheckBox2->isChecked();

        // A port that is no port stops here: nothing is sent.
        const SignUp::Port port = SignUp::proxyPort(ui->Edit5->text());
        if (!port.ok())
            throw AppError(port.error);

        // The proxy server is used whether or not its field has been revealed.
        const QPointer<Tmaillist> self(this);
        SignUp::Result result;
        ui->Button1->setEnabled(false);
        {
            WaitCursor wait;
            result = m_sender->send(m_formUrl, form, ui->Edit4->text(), port.value);
        }
        if (!self)
            return;
        ui->Button1->setEnabled(true);

        const SignUp::Verdict verdict = SignUp::judge(result);
        switch (verdict.kind) {
        case SignUp::Verdict::Kind::ThankYou:
            Messages::show(this, verdict.message);
            accept();
            break;
        case SignUp::Verdict::Kind::Silent:
            break;
        case SignUp::Verdict::Kind::Error:
            Messages::error(this, verdict.message);
            break;
        }
    });
}

void Tmaillist::reject()
{
    m_sender->abort();
    QDialog::reject();
}
