#include "runpanelview.h"
#include "ui_submitUnit.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QProgressBar>

namespace {

QColor colour(unsigned rgb)
{
    return QColor::fromRgb(QRgb(rgb));
}

// A gauge keeps its progress within its range (a progress bar ignores a value
// outside it).
void setGauge(QProgressBar *bar, int maximum, int value)
{
    bar->setRange(0, maximum);
    bar->setValue(qBound(0, value, maximum));
}

// The site label's tool tip repeats its text, so that a long address can be
// read whole: it is taken when the mouse comes over the label.
class HintRepeatsText : public QObject
{
public:
    explicit HintRepeatsText(QLabel *label) : QObject(label), m_label(label)
    {
        label->setMouseTracking(true);
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            m_label->setToolTip(m_label->text());
        return false;
    }

private:
    QLabel *m_label;
};

}  // namespace

RunPanelView::RunPanelView(Ui::Form1 *form, QObject *parent) : QObject(parent), ui(form)
{
    ui->Led->setOffColor(colour(SubmissionPanel::lampOffRgb()));
    ui->Led->setOnColor(colour(SubmissionPanel::lampRgb(LampColour::Green)));
    ui->Led->setInterval(1000);
    ui->Led->setBlinking(true);
    new HintRepeatsText(ui->beingsubmittedl);
    // Drawn when the thread is about to wait (for a reply, a click, a
    // repaint): whatever steps came before are drawn once.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &RunPanelView::flush);
}

void RunPanelView::show(const SubmissionPanel &panel)
{
    m_panel = panel;
    m_pending = true;
}

void RunPanelView::flush()
{
    if (!m_pending)
        return;
    m_pending = false;
    draw();
}

void RunPanelView::draw()
{
    const SubmissionPanel &p = m_panel;
    ui->statusl->setText(SubmissionPanel::statusText(p.status));
    ui->statusl->setBlinking(p.statusBlinking);
    ui->Led->setOnColor(colour(SubmissionPanel::lampRgb(p.lampColour)));
    ui->Led->setOn(p.lampOn);
    ui->beingsubmittedl->setText(p.site);
    ui->currentenginel->setText(p.engine);
    setGauge(ui->ProgressBar1, p.gaugeMaximum, p.completedGauge);
    setGauge(ui->ProgressBar2, p.gaugeMaximum, p.remainingGauge);
    ui->ledn1->setValue(p.toDo);
    ui->ledn2->setValue(p.successCount);
    ui->ledn4->setValue(p.successCount);
    ui->ledn3->setValue(p.failureCount);
    ui->ledn5->setValue(p.failureCount);
    ui->ledn6->setValue(p.completedCount);
    ui->ledn7->setValue(p.remainingCount);
}
