#pragma once
// Date and time of the reports and stamps; tests can fix the clock.
#include <QDateTime>
#include <QString>

class QLocale;

namespace Clock {
QDateTime now();
void setFixed(const QDateTime &when);  // tests
void clearFixed();
QString shortDate();  // the locale's short date
QString longTime();   // the locale's long time, without the time zone
QString shortDate(const QDateTime &when);
QString longTime(const QDateTime &when);
// The same in a given locale; the ones above use QLocale::system().
QString shortDate(const QDateTime &when, const QLocale &locale);
QString longTime(const QDateTime &when, const QLocale &locale);
// The locale's long time format with its time-zone part removed.
QString longTimeFormat(const QLocale &locale);
}  // namespace Clock
