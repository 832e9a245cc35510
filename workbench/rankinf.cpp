/*
 * Sets up the Ranking Information dialog at 496 by 390 pixels, centred on its owner's screen or on
 * the primary screen. The destructor deletes the form.
 */
#include "rankinf.h"
#include "ui_rankinf.h"

#include <QGuiApplication>
#include <QScreen>

Trankinf::Trankinf(QWidget *parent) : QDialog(parent), ui(new Ui::rankinf)
{
    ui->setupUi(this);
    resize(496, 390);
    // Centred on the screen, not on the owner.
    QScreen *scr = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (scr)
        move(scr->availableGeometry().center() - rect().center());
}

Trankinf::~Trankinf()
{
    delete ui;
}
