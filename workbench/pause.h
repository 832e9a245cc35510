#pragma once
// "Lumaro Paused": holds a submission run while it is open. Shown modally from
// the run's "Pause" button; its one button "Resume" lets the run go on. It has
// no close box, and Escape does not close it: only "Resume" ends the pause.
#include <QDialog>

class QLabel;
class QPushButton;

class TPause : public QDialog
{
    Q_OBJECT
public:
    explicit TPause(QWidget *parent = nullptr);

    QPushButton *resumeButton() const { return m_resume; }

signals:
    // "Resume" was pressed: the caller shows the run going on again.
    void resumed();

public slots:
    void BitBtn1Click();   // "Resume"
    void reject() override;   // Escape: ignored

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_text = nullptr;
    QPushButton *m_resume = nullptr;
    bool m_resuming = false;
};
