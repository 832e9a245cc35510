// findrank: the position of a site among the marker-led links of a page.
#include "rankengines.h"

#include <QtTest>

class TestFindrank : public QObject
{
    Q_OBJECT
private slots:
    // table_data and table check the byte-view form of findrank; qstringForm checks the QString
    // form.
    void table_data();
    void table();
    void qstringForm();
    void depthText_data();
    void depthText();
    void phraseBlanks();
};

void TestFindrank::table_data()
{
    // "rank" is the 1-based number of the link holding the site, or 0 when no link holds it.
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<QByteArray>("terminator");
    QTest::addColumn<QByteArray>("site");
    QTest::addColumn<int>("rank");

    // Three marker-led links separated by CR LF, each ended by a blank; the site sits in the
    // third.
    const QByteArray three =
        "1. 90%</b> http://a.com/ x\r\n2. 80%</b> http://b.com/ y\r\n3. 70%</b> http://mysite.com/ z\r\n";
    // The site is found in the third link taken, so the rank is 3.
    QTest::newRow("third link") << three << QByteArray("%</b>") << QByteArray(" ") << QByteArray("mysite.com") << 3;
    // A partial host with its slash still matches inside the first link.
    QTest::newRow("first link") << three << QByteArray("%</b>") << QByteArray(" ") << QByteArray("a.com/") << 1;
    QTest::newRow("not on the page") << three << QByteArray("%</b>") << QByteArray(" ") << QByteArray("other.com") << 0;
    // Links that follow no marker are not counted, so the rank is 0 even though the site appears
    // twice.
    QTest::newRow("marker absent") << QByteArray("http://mysite.com/ http://mysite.com/") << QByteArray("%</b>")
                                   << QByteArray(" ") << QByteArray("mysite.com") << 0;
    // The marker is matched with its letter case, so "%</B>" is not "%</b>".
    QTest::newRow("marker in other letter case") << QByteArray("90%</B> http://mysite.com/ ") << QByteArray("%</b>")
                                                 << QByteArray(" ") << QByteArray("mysite.com") << 0;
    // The site is matched without regard to letter case, in either direction (see the next row).
    QTest::newRow("site in capitals") << QByteArray("90%</b> http://www.mysite.com/ ") << QByteArray("%</b>")
                                      << QByteArray(" ") << QByteArray("WWW.MySite.COM") << 1;
    QTest::newRow("link in capitals") << QByteArray("90%</b> http://WWW.MYSITE.COM/ ") << QByteArray("%</b>")
                                      << QByteArray(" ") << QByteArray("www.mysite.com") << 1;
    // The "http:" that starts a link is matched in lower case only, so this page has no link at
    // all.
    QTest::newRow("HTTP: in capitals is no link") << QByteArray("90%</b> HTTP://mysite.com/ ") << QByteArray("%</b>")
                                                  << QByteArray(" ") << QByteArray("mysite.com") << 0;
    // An empty site never matches, instead of matching the first link.
    QTest::newRow("empty site") << three << QByteArray("%</b>") << QByteArray(" ") << QByteArray() << 0;
    // No terminator after the last link: it runs to the end of the page, so
    // the site anywhere after it counts as that link.
    QTest::newRow("terminator absent") << QByteArray(
        "% </B><A HREF=http://a.com/>A</A>\r\n% </B><A HREF=http://b.com/>B\r\n<p>see mysite.com</p>")
                                       << QByteArray("% </B>") << QByteArray("</A>") << QByteArray("mysite.com") << 2;
    // The link ends at the first terminator, here the blank, so text after it is not part of the
    // link.
    QTest::newRow("site after the terminator is not in the link")
        << QByteArray("90%</b> http://a.com/ mysite.com") << QByteArray("%</b>") << QByteArray(" ")
        << QByteArray("mysite.com") << 0;
    // The link taken after a marker is the first "http:" after it, even
    // beyond the next marker; the counter counts the links taken.
    QTest::newRow("link beyond the next marker")
        << QByteArray("1. 90%</b> (no link) 2. 80%</b> http://a.com/ 3. 70%</b> http://mysite.com/ ")
        << QByteArray("%</b>") << QByteArray(" ") << QByteArray("mysite.com") << 2;
    // The first link is counted but does not hold the site, and the last marker finds no "http:",
    // so the rank is 0.
    QTest::newRow("last marker without link")
        << QByteArray("90%</b> http://a.com/ 80%</b> nothing") << QByteArray("%</b>") << QByteArray(" ")
        << QByteArray("mysite.com") << 0;
    // The page ends without a terminator, so the last link runs to the end of the page and is
    // still the second one counted.
    QTest::newRow("link ends the page") << QByteArray("90%</b> http://a.com/ 80%</b> http://mysite.com")
                                        << QByteArray("%</b>") << QByteArray(" ") << QByteArray("mysite.com") << 2;
    QTest::newRow("scheme in the site") << QByteArray("90%</b> http://mysite.com/ ") << QByteArray("%</b>")
                                        << QByteArray(" ") << QByteArray("http://mysite.com") << 1;
    QTest::newRow("other scheme in the site") << QByteArray("90%</b> http://mysite.com/ ") << QByteArray("%</b>")
                                              << QByteArray(" ") << QByteArray("https://mysite.com") << 0;
    // The marker can be any byte string, here the tail of a tag attribute followed directly by the
    // link.
    QTest::newRow("AOL NetFind marker") << QByteArray("<font face=\"geneva,arial\"><a href=\"http://mysite.com/\">")
                                        << QByteArray("geneva,arial\">") << QByteArray(" ") << QByteArray("mysite.com")
                                        << 1;
    // A longer terminator. The first link runs from "http:" up to the first "%</font>", so each
    // link also covers the number before it.
    QTest::newRow("HotBot terminator") << QByteArray(
        "1. </B>http://a.com/ 70%</font> 2. </B>http://mysite.com/ 60%</font>")
                                       << QByteArray(". </B>") << QByteArray("%</font>") << QByteArray("mysite.com")
                                       << 2;
    // An empty page gives 0.
    QTest::newRow("empty page") << QByteArray() << QByteArray("%</b>") << QByteArray(" ") << QByteArray("mysite.com")
                                << 0;
}

void TestFindrank::table()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, marker);
    QFETCH(QByteArray, terminator);
    QFETCH(QByteArray, site);
    QFETCH(int, rank);
    // The QByteArrays are passed as views, which is the byte-based overload.
    QCOMPARE(findrank(QByteArrayView(page), QByteArrayView(marker), QByteArrayView(terminator), QByteArrayView(site)),
             rank);
}

void TestFindrank::qstringForm()
{
    // The QString form. Only ASCII letters differ in case between the page and the site, while the
    // accented letter is the same in both, and the result is 1.
    QCOMPARE(findrank(QStringLiteral("% </B><a href=http://caf\u00e9.example/>x</A>"), QStringLiteral("% </B>"),
                      QStringLiteral("</A>"), QStringLiteral("CAF\u00e9.example")),
             1);
}

void TestFindrank::depthText_data()
{
    // rankDepth reads a plain whole number. Values above 500 become 500, text that does not read
    // as a whole number becomes 100, and 0 and negative numbers come back unchanged.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("depth");
    QTest::newRow("50") << "50" << 50;
    QTest::newRow("60") << "60" << 60;
    QTest::newRow("500") << "500" << 500;
    QTest::newRow("501") << "501" << 500;
    QTest::newRow("1000") << "1000" << 500;
    QTest::newRow("letters") << "fifty" << 100;
    QTest::newRow("empty") << "" << 100;
    // A trailing blank makes the text unreadable as a number, so it gives 100 rather than 50.
    QTest::newRow("trailing blank") << "50 " << 100;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("negative") << "-20" << -20;
}

void TestFindrank::depthText()
{
    QFETCH(QString, text);
    QFETCH(int, depth);
    QCOMPARE(rankDepth(text), depth);
}

// rankPhrase turns each blank into "+", with no merging of runs: two blanks give "++". Other
// characters such as "&" and "%" stay as they are.
void TestFindrank::phraseBlanks()
{
    QCOMPARE(rankPhrase(QStringLiteral("red blue  green")), QStringLiteral("red+blue++green"));
    QCOMPARE(rankPhrase(QStringLiteral("a&b 5%")), QStringLiteral("a&b+5%"));
}

QTEST_GUILESS_MAIN(TestFindrank)
#include "tst_findrank.moc"
