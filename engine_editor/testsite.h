#pragma once
// The hidden test-data form: the site a definition test submits, held in
// controls of the same names as the main program's site data. Never shown.
#include "siterecord.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class Tform1 : public QWidget
{
    Q_OBJECT
public:
    explicit Tform1(QWidget *parent = nullptr);

    // The site as the controls hold it (`url` as the full URL).
    SiteRecord record() const;
    // Every control from the record; `url` is the scheme followed by the page
    // unless the record carries a full URL of its own.
    void setRecord(const SiteRecord &record);

private:
    QLineEdit *edit(const QString &name) const;
    QPlainTextEdit *m_desc = nullptr;
    QComboBox *m_category = nullptr;
};
