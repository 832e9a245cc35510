#pragma once
// The error-log window: the lines of error.log in a list, with "Clear Error
// Log" and "Close". Modeless; closing it only hides it. The main window owns
// every one it opens.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QListWidget;
class QPushButton;
namespace Ui {
class logview;
}

class Tlogview : public QDialog
{
    Q_OBJECT
public:
    // baseDir: the folder that holds error.log.
    explicit Tlogview(const QString &baseDir, QWidget *parent = nullptr);
    ~Tlogview() override;

    // Its controls, as the form names them.
    Ui::logview *form() const { return m_form.get(); }
    QListWidget *lTrace() const;
    QPushButton *clearButton() const;  // `BitBtn8`
    QPushButton *closeButton() const;  // `BitBtn1`

    // The list's items, one per line, in file order.
    void setLines(const QStringList &lines);
    QStringList lines() const;
    void clearLines();

    // Rewrites error.log in baseDir with its header line, runs `afterClear`
    // and shows "Error Log Cleared". A failure shows the error and does
    // neither of the two; returns whether the log was cleared. Both "Clear
    // Error Log" buttons (this window's and the Options tab's) use it.
    static bool clearLog(QWidget *parent, const QString &baseDir, const std::function<void()> &afterClear);

public slots:
    void BitBtn8Click();  // "Clear Error Log"
    void BitBtn1Click();  // "Close"

private:
    QString m_baseDir;
    std::unique_ptr<Ui::logview> m_form;
};
