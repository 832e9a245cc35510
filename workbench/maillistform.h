#pragma once
// "First Time Use": the sign-up with the maker, shown once by start-up. The
// user's name, e-mail address and two opt-in choices are posted to the
// maker's mailing-list form handler, through the proxy entered here when one
// is given. Closing the window (also while it sends) lets start-up go on.
#include <QDialog>
#include <QString>
#include <QStringList>

class HttpClient;
namespace SignUp {
class Sender;
}
namespace Ui {
class maillist;
}

class Tmaillist : public QDialog
{
    Q_OBJECT
public:
    // formUrl: the form handler's address (data/endpoints.lmx, "SignUpForm").
    explicit Tmaillist(const QString &formUrl, QWidget *parent = nullptr);
    ~Tmaillist() override;

    // Start-up's first-use step: the window shown modally over `parent`
    // (raised above the splash), returning once it has closed. While
    // recording (tests), nothing is shown and the showing is recorded.
    static void showModal(const QString &formUrl, QWidget *parent);
    static void setRecording(bool on);
    static bool isRecording();
    static QStringList recordedShowings();  // the form URLs, in order
    static void clearRecorded();

    Ui::maillist *form() const { return ui; }
    HttpClient *HTTP3 = nullptr;
    SignUp::Sender *signUpSender() const { return m_sender; }

public slots:
    void Button1Click();  // sends the form
    void Button2Click();  // reveals the proxy fields
    // Esc, the close button: a request still waiting is aborted first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Ui::maillist *ui = nullptr;
    SignUp::Sender *m_sender = nullptr;
    QString m_formUrl;
};
