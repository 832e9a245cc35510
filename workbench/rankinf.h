#pragma once
// "Ranking Information": a window of fixed explanations of the search each
// engine of the ranking check uses. It has no buttons; the title bar closes it.
#include <QDialog>

namespace Ui {
class rankinf;
}

class Trankinf : public QDialog
{
    Q_OBJECT
public:
    explicit Trankinf(QWidget *parent = nullptr);
    ~Trankinf() override;

private:
    Ui::rankinf *ui;
};
