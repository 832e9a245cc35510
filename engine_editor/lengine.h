#pragma once
// "Load Engine Data": the custom engines in a name box of the simple style.
// Each showing fills the list from data/custeng.lmx; the edit line keeps its
// text between showings. OK (or a double click) loads the named definition
// through the callback and closes the dialog.
#include <QDialog>
#include <functional>

namespace Ui {
class Tengineload;
}
class SimpleCombo;

class Tengineload : public QDialog
{
    Q_OBJECT
public:
    using Loader = std::function<void(const QString &name)>;
    Tengineload(const QString &dataDir, Loader load, QWidget *parent = nullptr);
    ~Tengineload() override;

    SimpleCombo *toloadlist() const;

public slots:
    void BitBtn1Click();  // OK
    void toloadlistDblClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    Ui::Tengineload *ui;
    QString m_dataDir;
    Loader m_load;
};
