// Whole-number conversion shared by settings, ports, time-outs and counts.
#include "apperror.h"

#include <QtTest>

class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void messageKeepsBlanks();
};

// Accepted forms: optional leading blanks or a tab, an optional sign, then decimal digits, or hex
// digits after "0x", "0X" or "$". Hex fills 32 bits and wraps into int, so "$FFFFFFFF" gives -1
// and "0x80000000" gives the smallest int, while "-0x10" is negated to -16.
void TestNumbers::accepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("decimal") << "80" << 80;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("plus sign") << "+15" << 15;
    QTest::newRow("minus sign") << "-1" << -1;
    QTest::newRow("blanks before") << "  60" << 60;
    QTest::newRow("tab before") << "\t5" << 5;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int before it is
    // negated.
    QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
    QTest::newRow("hex 0x1") << "0x1" << 1;
    QTest::newRow("hex upper prefix") << "0X1f" << 31;
    QTest::newRow("hex upper digits") << "0xFF" << 255;
    QTest::newRow("hex dollar") << "$10" << 16;
    QTest::newRow("hex blanks before") << " 0x50" << 80;
    QTest::newRow("hex negative") << "-0x10" << -16;
    QTest::newRow("hex all bits") << "$FFFFFFFF" << -1;
    QTest::newRow("hex sign bit") << "0x80000000" << int(-2147483647 - 1);
    QTest::newRow("hex leading zeros") << "0x000000001" << 1;
    QTest::newRow("two blanks before") << "  15" << 15;
    QTest::newRow("tab before, small") << "\t7" << 7;
    QTest::newRow("blank before a sign") << " -3" << -3;
    QTest::newRow("blank before dollar") << " $10" << 16;
    QTest::newRow("sign and hex") << "-0X10" << -16;
    QTest::newRow("plus and dollar") << "+$1F" << 31;
}

void TestNumbers::accepted()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    // For every accepted text, strToIntDef must return the parsed value and never the 12345
    // fallback.
    QCOMPARE(strToInt(text), expected);
    QCOMPARE(strToIntDef(text, 12345), expected);
}

void TestNumbers::refused_data()
{
    // Refused: anything after the number, blanks, tabs and line breaks included; empty text, or
    // text that is only a sign or a prefix; bad digits; decimal values outside int; hex needing
    // more than 32 bits; digits that are not ASCII.
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("letters") << "abc";
    QTest::newRow("number then letters") << "80a";
    QTest::newRow("inner blank") << "8 0";
    QTest::newRow("blank after") << "60 ";
    QTest::newRow("hex blank after") << "0x50 ";
    QTest::newRow("blank after 15") << "15 ";
    QTest::newRow("blanks around") << " 15 ";
    QTest::newRow("tab after") << "15\t";
    QTest::newRow("dollar, blank after") << "$10 ";
    QTest::newRow("negative, blank after") << "-1 ";
    QTest::newRow("line break after") << "15\r\n";
    QTest::newRow("decimal point") << "1.0";
    QTest::newRow("sign only") << "-";
    QTest::newRow("two signs") << "--1";
    QTest::newRow("sign after blank gap") << "- 1";
    QTest::newRow("prefix only") << "0x";
    QTest::newRow("dollar only") << "$";
    QTest::newRow("bad hex digit") << "0x1g";
    QTest::newRow("hex with blank inside") << "0x 1";
    QTest::newRow("too large") << "2147483648";
    QTest::newRow("too small") << "-2147483649";
    QTest::newRow("far too large") << "99999999999999999999999";
    QTest::newRow("hex too large") << "0x100000000";
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("\xd9\xa1\xd9\xa2");  // Arabic-Indic 1 2
    QTest::newRow("full-width digit") << QString::fromUtf8("\xef\xbc\x91");
}

void TestNumbers::refused()
{
    QFETCH(QString, text);
    // On refusal, strToIntDef returns the given default and strToInt throws an AppError that
    // quotes the text exactly as given.
    QCOMPARE(strToIntDef(text, -77), -77);
    try {
        strToInt(text);
        QFAIL("no error raised");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

void TestNumbers::messageKeepsBlanks()
{
    // The quoted text keeps its leading and trailing blanks, so the message shows the input
    // unchanged.
    try {
        strToInt(" x ");
        QFAIL("no error raised");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), QStringLiteral("' x ' is not a valid integer value"));
    }
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
