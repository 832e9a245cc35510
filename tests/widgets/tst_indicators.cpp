// LED counter, lamp and blinking label. Blinking is checked by the states it
// passes through (with generous waits), never by how long a phase lasts.
#include "blinklabel.h"
#include "lamp.h"
#include "ledcounter.h"

#include <QtTest>

class TestIndicators : public QObject
{
    Q_OBJECT
private slots:
    void ledCounter_data();
    void ledCounter();
    void ledCounterNarrowedRange();
    void lampOnOff();
    void lampBlinksWhileOn();
    void lampSteadyWithoutBlinking();
    void lampPaintsShownColor();
    void blinkLabel();
    void blinkLabelPaintsNothingWhileHidden();
};

// Each row gives the range, the value set, the value expected after clamping and the text shown.
void TestIndicators::ledCounter_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("within range") << 0 << 999 << 42 << 42 << "42";
    // The value 0 shows as blank text; -3 below minimum 0 clamps to 0 and is blank as well.
    QTest::newRow("zero is blank") << 0 << 999 << 0 << 0 << "";
    QTest::newRow("above maximum") << 0 << 999 << 1000 << 999 << "999";
    QTest::newRow("below minimum") << 0 << 999 << -3 << 0 << "";
    QTest::newRow("smaller maximum") << 0 << 100 << 150 << 100 << "100";
    // Setting 0 clamps up to 5, which is shown, so only the value zero itself is blank.
    QTest::newRow("minimum above zero") << 5 << 10 << 0 << 5 << "5";
}

void TestIndicators::ledCounter()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, set);
    QFETCH(int, value);
    QFETCH(QString, shown);

    LedCounter led;
    // A new counter has three digits and flat segments.
    QCOMPARE(led.digitCount(), 3);
    QCOMPARE(led.segmentStyle(), QLCDNumber::Flat);
    QCOMPARE(led.shownText(), QString());  // a new counter shows nothing
    led.setRange(minimum, maximum);
    led.setValue(set);
    QCOMPARE(led.value(), value);
    QCOMPARE(led.shownText(), shown);
    QCOMPARE(led.property("value").toInt(), value);
    // Every clamped value in these rows fits the three digits.
    QVERIFY(!led.checkOverflow(led.value()));
}

void TestIndicators::ledCounterNarrowedRange()
{
    LedCounter led;
    led.setValue(500);
    led.setRange(0, 50);  // the value follows the new range
    QCOMPARE(led.value(), 50);
    QCOMPARE(led.maximum(), 50);
    QCOMPARE(led.shownText(), QString("50"));
}

void TestIndicators::lampOnOff()
{
    Lamp lamp;
    lamp.setOnColor(QColor(0xFF, 0, 0));
    lamp.setOffColor(QColor(0, 0x44, 0));
    QVERIFY(!lamp.isOn());
    QCOMPARE(lamp.shownColor(), QColor(0, 0x44, 0));
    lamp.setOn(true);
    QVERIFY(lamp.isOn());
    QCOMPARE(lamp.shownColor(), QColor(0xFF, 0, 0));  // lit at once
    lamp.setOnColor(QColor(0, 0xFF, 0));              // colour changes while lit
    QCOMPARE(lamp.shownColor(), QColor(0, 0xFF, 0));
    lamp.setOn(false);
    QCOMPARE(lamp.shownColor(), QColor(0, 0x44, 0));
    // The default blink interval is 1000 ms.
    QCOMPARE(lamp.interval(), 1000);
}

void TestIndicators::lampBlinksWhileOn()
{
    Lamp lamp;
    const QColor on(0, 0xFF, 0), off(0, 0x44, 0);
    lamp.setOnColor(on);
    lamp.setOffColor(off);
    // A 40 ms interval lets each QTRY_COMPARE see several phases well within its timeout.
    lamp.setInterval(40);
    lamp.setOn(true);
    // Off, on, off in that order: the lamp starts lit, and must go dark, light again and go dark
    // again.
    QTRY_COMPARE(lamp.shownColor(), off);
    QTRY_COMPARE(lamp.shownColor(), on);
    QTRY_COMPARE(lamp.shownColor(), off);

    // Switched off, it stays dark.
    lamp.setOn(false);
    // 200 ms is five 40 ms intervals, enough for a blink that is still running to show the on
    // colour.
    QTest::qWait(200);
    QCOMPARE(lamp.shownColor(), off);

    // Switched on again, it starts lit.
    lamp.setOn(true);
    // No wait here, so the on colour has to show at once.
    QCOMPARE(lamp.shownColor(), on);
}

void TestIndicators::lampSteadyWithoutBlinking()
{
    Lamp lamp;
    lamp.setInterval(20);
    lamp.setOn(true);
    // Uses the lamp's default colours and waits for a dark phase, so setBlinking(false) is tested
    // while the lamp is dark.
    QTRY_COMPARE(lamp.shownColor(), lamp.offColor());
    lamp.setBlinking(false);  // leaves the dark phase at once
    QCOMPARE(lamp.shownColor(), lamp.onColor());
    QTest::qWait(200);
    QCOMPARE(lamp.shownColor(), lamp.onColor());
    lamp.setBlinking(true);
    QTRY_COMPARE(lamp.shownColor(), lamp.offColor());
}

void TestIndicators::lampPaintsShownColor()
{
    Lamp lamp;
    lamp.resize(20, 20);
    lamp.setOnColor(QColor(0xFF, 0x80, 0x40));
    lamp.setOffColor(QColor(0, 0x44, 0));
    // Centre pixel of the 20 by 20 lamp. Before setOn() the lamp paints its off colour.
    QCOMPARE(lamp.grab().toImage().pixelColor(10, 10), QColor(0, 0x44, 0));
    // With blinking off, the grab cannot catch a dark phase.
    lamp.setBlinking(false);
    lamp.setOn(true);
    QCOMPARE(lamp.grab().toImage().pixelColor(10, 10), QColor(0xFF, 0x80, 0x40));
}

void TestIndicators::blinkLabel()
{
    BlinkLabel label;
    label.setText("Attempting to Post Site");
    QVERIFY(!label.isBlinking());
    QVERIFY(label.isTextVisible());
    label.setBlinking(true);
    QVERIFY(label.isBlinking());
    QVERIFY(label.isTextVisible());  // starts shown
    // Three changes in turn, hidden then shown then hidden again, while text() stays the same.
    QTRY_VERIFY(!label.isTextVisible());
    QTRY_VERIFY(label.isTextVisible());
    QTRY_VERIFY(!label.isTextVisible());
    QCOMPARE(label.text(), QString("Attempting to Post Site"));

    label.setBlinking(false);  // steady and shown
    QVERIFY(label.isTextVisible());
    // A wait longer than a second checks that no timer still toggles the visibility.
    QTest::qWait(1200);
    QVERIFY(label.isTextVisible());
}

void TestIndicators::blinkLabelPaintsNothingWhileHidden()
{
    BlinkLabel label;
    label.setText("Site Failed");
    label.resize(120, 20);
    label.setAutoFillBackground(true);
    const QImage shown = label.grab().toImage();
    // A plain QLabel of the same size and fill shows what a label painting only its background
    // looks like.
    const QImage blank = [&] {
        QLabel empty;
        empty.resize(120, 20);
        empty.setAutoFillBackground(true);
        return empty.grab().toImage();
    }();
    QVERIFY(shown != blank);
    label.setBlinking(true);
    QTRY_VERIFY(!label.isTextVisible());
    // In the hidden phase the grab must match the blank label pixel for pixel.
    QCOMPARE(label.grab().toImage(), blank);
}

QTEST_MAIN(TestIndicators)
#include "tst_indicators.moc"
