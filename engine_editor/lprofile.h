#pragma once
// The editor's hidden site-profile loader: loads the profile named by its
// name field into the test-data form. It is never shown and has nothing but
// the name and the OK action.
#include <QObject>
#include <QString>

class Tform1;

class Tsiteload : public QObject
{
    Q_OBJECT
public:
    // sitesDir: the sites folder of the base folder; target: the test-data form.
    Tsiteload(const QString &sitesDir, Tform1 *target, QObject *parent = nullptr);

    QString toloadlist() const { return m_name; }
    void setToloadlist(const QString &name) { m_name = name; }

public slots:
    // Every datum of the named profile, or its default when the store, the
    // profile or the key is missing. Throws AppError when the store exists but
    // cannot be read.
    void BitBtn1Click();

private:
    QString m_sitesDir;
    Tform1 *m_target;
    QString m_name;
};
