#pragma once
// "Save Batch List": saves the sites to submit under a name (sites/<name>.lmb,
// the name listed in sites/lmxbatch.lmx).
#include "namedlistdialog.h"
#include "namedlists.h"

#include <QStringList>

class Tsavebatch : public NamedListDialog
{
    Q_OBJECT
public:
    Tsavebatch(const QString &sitesDir, const QStringList &urls, QWidget *parent = nullptr);

    bool saved() const { return m_saved; }
    // Is `name` an item of the name list (exact comparison)?
    bool inbatchnames(const QString &name) const;

public slots:
    // A refused name (empty, or unusable as a file name) is explained and the
    // dialog stays open; a failed write is shown and the dialog closes.
    void BitBtn1Click() override;

protected:
    void FormShow() override;

private:
    NamedListStore m_store;
    QStringList m_urls;
    bool m_saved = false;
};
