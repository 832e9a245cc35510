#pragma once
// "Lumaro Paused": holds a submission run while it is open. Shown modally from
// the run's "Pause" button; its one button "Resume" lets the run go on. It has
// no close box, and Escape does not close it: only "Resume" ends the pause.
#include <QDialog>

#include <memory>

class QPushButton;
namespace Ui {
class Pause;
}

class TPause : public QDialog
{
    Q_OBJECT
public:
    explicit TPause(QWidget *parent = nullptr);
    ~TPause() override;

    // Its controls, as the form names them.
    Ui::Pause *form() const { return m_form.get(); }
    QPushButton *resumeButton() const;  // `BitBtn1`

signals:
    // "Resume" was pressed: the caller shows the run going on again.
    void resumed();

public slots:
    void BitBtn1Click();     // "Resume"
    void reject() override;  // Escape: ignored

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::Pause> m_form;
    bool m_resuming = false;
};
