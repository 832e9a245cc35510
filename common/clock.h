#pragma once
// Date and time of the reports and stamps; tests can fix the clock.
#include <QDateTime>
#include <QString>

namespace Clock {
QDateTime now();
void setFixed(const QDateTime &when);     // tests
void clearFixed();
QString shortDate();                      // the locale's short date
QString longTime();                       // the locale's long time, without the time zone
QString shortDate(const QDateTime &when);
QString longTime(const QDateTime &when);
}
