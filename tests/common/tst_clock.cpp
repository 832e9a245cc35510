// Dates and times of reports and stamps: a clock tests can fix, the short
// date, and the long time without its time-zone part.
#include "clock.h"

#include <QLocale>
#include <QTimeZone>
#include <QtTest>

class TestClock : public QObject
{
    Q_OBJECT

private slots:
    // cleanup runs after each test function and each data row, so a time fixed by one test does
    // not leak into the next one.
    void cleanup() { Clock::clearFixed(); }

    void fixedClock();
    void longTime_data();
    void longTime();
    void everyLocaleLosesZone();
    void shortDate_data();
    void shortDate();
};

// While a time is fixed, now() returns it unchanged, and the argument-less shortDate and longTime
// give the same result as formatting that time with the system locale.
void TestClock::fixedClock()
{
    const QDateTime when(QDate(2001, 2, 3), QTime(13, 5, 9));
    Clock::setFixed(when);
    QCOMPARE(Clock::now(), when);
    QCOMPARE(Clock::shortDate(), Clock::shortDate(when, QLocale::system()));
    QCOMPARE(Clock::longTime(), Clock::longTime(when, QLocale::system()));

    Clock::clearFixed();
    // After clearFixed, now() is the real time again, and a year past 2001 shows that the fixed
    // value is gone.
    QVERIFY(Clock::now().date().year() > 2001);
}

// Expected strings are the locale's long time with its zone part removed, and each row name says
// where the zone sat in that format. The my_MM value is built from that locale itself, so its
// digits are not hard-coded here.
void TestClock::longTime_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("C") << QLocale::c() << "13:05:09";
    QTest::newRow("en_US") << QLocale("en_US") << "1:05:09 PM";
    QTest::newRow("de_DE") << QLocale("de_DE") << "13:05:09";
    QTest::newRow("da_DK") << QLocale("da_DK") << "13.05.09";
    QTest::newRow("ca_ES zone in brackets") << QLocale("ca_ES") << "13:05:09";
    QTest::newRow("sq_AL zone after comma") << QLocale("sq_AL") << "1:05:09 E PASDITES";
    QTest::newRow("my_MM zone first") << QLocale("my_MM") << QLocale("my_MM").toString(QTime(13, 5, 9), "HH:mm:ss");
    // Letters inside quotes in the format, here h, min and s, are literal text and must survive
    // the removal of the zone.
    QTest::newRow("fr_CA quoted letters kept") << QLocale("fr_CA") << "13 h 05 min 09 s";
}

void TestClock::longTime()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    // The time carries a real zone, so any zone text the format kept would show up in the result.
    const QDateTime when(QDate(2001, 2, 3), QTime(13, 5, 9), QTimeZone("Europe/Paris"));
    QCOMPARE(Clock::longTime(when, locale), expected);
}

void TestClock::everyLocaleLosesZone()
{
    // Every locale's long time format loses its zone and nothing else breaks:
    // hours, minutes and seconds are still there.
    const QDateTime when(QDate(2001, 2, 3), QTime(13, 5, 9));
    const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale &locale : locales) {
        const QString format = Clock::longTimeFormat(locale);
        QString unquoted;
        bool quoted = false;
        // Quoted segments are dropped before the letter checks, so literal words are not taken for
        // format letters. Each quote flips the state, so a doubled quote flips it twice and leaves
        // it unchanged.
        for (QChar c : format) {
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            else if (!quoted)
                unquoted += c;
        }
        // In Qt time formats, 't' is the zone letter, so it must not appear outside quotes.
        QVERIFY2(!unquoted.contains(QLatin1Char('t')), qPrintable(locale.name() + ": " + format));
        QVERIFY2(unquoted.contains(QLatin1Char('m')) && unquoted.contains(QLatin1Char('s')),
                 qPrintable(locale.name() + ": " + format));
        // Cutting out the zone must not leave blanks at either end or a trailing comma.
        QVERIFY2(format == format.trimmed() && !format.endsWith(QLatin1Char(',')),
                 qPrintable(locale.name() + ": " + format));
        QVERIFY(!Clock::longTime(when, locale).isEmpty());
    }
}

void TestClock::shortDate_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    // With 2001-02-03, en_US gives month/day/two-digit year and de_DE gives day.month.two-digit
    // year.
    QTest::newRow("en_US") << QLocale("en_US") << "2/3/01";
    QTest::newRow("de_DE") << QLocale("de_DE") << "03.02.01";
}

void TestClock::shortDate()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QCOMPARE(Clock::shortDate(QDateTime(QDate(2001, 2, 3), QTime(13, 5, 9)), locale), expected);
}

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
