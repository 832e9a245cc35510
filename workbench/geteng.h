#pragma once
// "Update Data Files": downloads the engine-data archive and unpacks it into
// data/ (DataUpdate holds every rule; this window shows its progress). Modal;
// "Start Update" runs the update, closing the window during a download ends
// it. The window closes itself after a completed update.
#include <QDialog>
#include <QString>

class DataUpdate;
class QCloseEvent;

namespace Ui {
class geteng;
}

class Tgeteng : public QDialog
{
    Q_OBJECT
public:
    // baseDir: the folder of lmeng.zip, update.log and data/.
    explicit Tgeteng(const QString &baseDir, QWidget *parent = nullptr);
    ~Tgeteng() override;

    Ui::geteng *form() const { return ui; }
    DataUpdate *update() const { return m_update; }

    // The archive's URL (the hidden `tURL`) and the proxy of the submission
    // client (empty host: direct).
    void setArchiveUrl(const QString &url);
    void setProxy(const QString &host, quint16 port);
    // Whether an update completed since the window was created.
    bool completed() const { return m_completed; }

    static QString completeMessage();   // "Data File Update Complete"
    static QString unzipErrorPrefix();  // "Error Msg from DLL: "
    static QString notUpdatedMessage();

public slots:
    void Button1Click();  // "Start Update"
    void Button2Click();  // the hidden "unzip", pressed by Start Update
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showLog();

    Ui::geteng *ui;
    DataUpdate *m_update = nullptr;
    bool m_completed = false;
};
