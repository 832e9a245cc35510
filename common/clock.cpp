/*
 * Supplies the current time and locale-formatted date and time strings, with a test hook that pins
 * now() to a fixed moment. The fixed moment and its flag share one mutex, so setFixed, clearFixed
 * and now can run on different threads. The formatters without a locale end in now() or
 * QLocale::system().
 */
#include "clock.h"

#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Guards hasFixed and fixedWhen together, so now() never sees the flag without its value.
QMutex fixedMutex;
bool hasFixed = false;
QDateTime fixedWhen;

bool isSeparator(QChar c)
{
    return c.isSpace() || c == QLatin1Char(',');
}

}  // namespace

namespace Clock {

// Every run of "t" outside quoted text is dropped, together with brackets
// around it ("(t)", "[t]") and the blanks or comma that set it apart.
QString longTimeFormat(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    result.reserve(format.size());
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            result += c;
            continue;
        }
        if (quoted || c != QLatin1Char('t')) {
            result += c;
            continue;
        }
        // Skips the whole run, e.g. a "tttt" zone pattern, so no t survives.
        while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('t'))
            ++i;
        // Brackets directly around the zone go with it: in "HH:mm:ss (t)" the "(" is chopped and
        // the ")" skipped.
        if (i + 1 < format.size() && !result.isEmpty()) {
            const QChar open = result.back();
            const QChar close = format.at(i + 1);
            if ((open == QLatin1Char('(') && close == QLatin1Char(')'))
                || (open == QLatin1Char('[') && close == QLatin1Char(']'))) {
                result.chop(1);
                ++i;
            }
        }
        // Then the blanks or comma before it, e.g. "h:mm:ss AP t" becomes "h:mm:ss AP".
        while (!result.isEmpty() && isSeparator(result.back()))
            result.chop(1);
        // When the zone led the format, nothing precedes it, so the separators after it are
        // skipped instead.
        if (result.isEmpty()) {
            while (i + 1 < format.size() && isSeparator(format.at(i + 1)))
                ++i;
        }
    }
    return result;
}

QDateTime now()
{
    QMutexLocker lock(&fixedMutex);
    return hasFixed ? fixedWhen : QDateTime::currentDateTime();
}

void setFixed(const QDateTime &when)
{
    QMutexLocker lock(&fixedMutex);
    hasFixed = true;
    fixedWhen = when;
}

void clearFixed()
{
    QMutexLocker lock(&fixedMutex);
    hasFixed = false;
    fixedWhen = QDateTime();
}

QString shortDate()
{
    return shortDate(now());
}

QString longTime()
{
    return longTime(now());
}

QString shortDate(const QDateTime &when)
{
    return shortDate(when, QLocale::system());
}

QString longTime(const QDateTime &when)
{
    return longTime(when, QLocale::system());
}

QString shortDate(const QDateTime &when, const QLocale &locale)
{
    return locale.toString(when.date(), QLocale::ShortFormat);
}

QString longTime(const QDateTime &when, const QLocale &locale)
{
    return locale.toString(when.time(), longTimeFormat(locale));
}

}  // namespace Clock
