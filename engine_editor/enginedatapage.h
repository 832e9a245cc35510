#pragma once
// The "Engine Data" page: the engine's name, its add-URL page, the method and
// the action URL of its form.
#include "enginedefinition.h"

#include <QWidget>

namespace Ui {
class EngineDataPage;
}
class QComboBox;
class QLineEdit;

class EngineDataPage : public QWidget
{
    Q_OBJECT
public:
    explicit EngineDataPage(QWidget *parent = nullptr);
    ~EngineDataPage() override;

    QLineEdit *engineName() const;  // `aeenginename`
    QLineEdit *addUrl() const;      // `aeurl`
    QComboBox *method() const;      // `aemethod`
    QLineEdit *action() const;      // `aeaction`

    // The SITE values shown, into and out of a definition.
    void readInto(EngineDefinition &def) const;
    void show(const EngineDefinition &def);
    void clear();  // every text empty, the initial ones too

private:
    Ui::EngineDataPage *ui;
};
