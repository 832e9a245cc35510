#pragma once
// "Add Extra Fields": the name and the value of one extra field. OK closes it
// with the OK result; the caller appends entry() to its list.
#include <QDialog>

namespace Ui {
class TExtraFields;
}

class TExtraFields : public QDialog
{
    Q_OBJECT
public:
    explicit TExtraFields(QWidget *parent = nullptr);
    ~TExtraFields() override;

    // The name, a comma and the value, as typed.
    QString entry() const;

public slots:
    void BitBtn1Click();  // OK
    void BitBtn2Click();  // Cancel

private:
    Ui::TExtraFields *ui;
};
