/*
 * Parses whole numbers from text in the syntax that strToInt's declaration describes, then turns
 * the outcome into either an exception or a fallback. Both public functions run the same parser,
 * which reports success through its return value and leaves the result untouched on failure.
 */
#include "apperror.h"

namespace {

bool isBlank(QChar c)
{
    // Only space and tab count as leading blanks; any other whitespace makes the text invalid.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    // -1 marks a character that is not a hexadecimal digit.
    return -1;
}

// Parses `text` by the class library's rules: blanks may lead, nothing may
// follow the digits. Decimal values must lie in the signed 32-bit range;
// hexadecimal ones may use all 32 bits and are taken as the signed number of
// that bit pattern ("$FFFFFFFF" is -1).
bool parseInteger(const QString &text, int &result)
{
    int begin = 0;
    const int end = int(text.size());
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    if (begin == end)
        return false;

    int pos = begin;
    bool negative = false;
    if (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-')) {
        negative = text.at(pos) == QLatin1Char('-');
        ++pos;
    }

    bool hex = false;
    if (pos < end && text.at(pos) == QLatin1Char('$')) {
        hex = true;
        ++pos;
    } else if (pos + 1 < end && text.at(pos) == QLatin1Char('0')
               && (text.at(pos + 1) == QLatin1Char('x') || text.at(pos + 1) == QLatin1Char('X'))) {
        hex = true;
        pos += 2;
    }
    // A sign or prefix with no digits after it, such as "+" or "0x", is refused.
    if (pos == end)
        return false;

    quint64 magnitude = 0;
    if (hex) {
        for (; pos < end; ++pos) {
            const int digit = hexDigit(text.at(pos));
            if (digit < 0)
                return false;
            magnitude = magnitude * 16 + quint64(digit);
            // The check runs after every digit, so magnitude stays far below 64-bit overflow
            // however many digits follow.
            if (magnitude > 0xFFFFFFFFull)
                return false;
        }
        quint32 bits = quint32(magnitude);
        if (negative)
            bits = 0u - bits;
        result = int(qint32(bits));
        return true;
    }

    for (; pos < end; ++pos) {
        const char16_t u = text.at(pos).unicode();
        if (u < '0' || u > '9')
            return false;
        magnitude = magnitude * 10 + quint64(u - '0');
        // Allowing 0x80000000 here lets "-2147483648" through; the positive case is refused below.
        if (magnitude > 0x80000000ull)
            return false;
    }
    if (!negative && magnitude > 0x7FFFFFFFull)
        return false;
    result = negative ? int(-qint64(magnitude)) : int(magnitude);
    return true;
}

}  // namespace

int strToInt(const QString &text)
{
    int value = 0;
    if (!parseInteger(text, value))
        throw AppError::notInteger(text);
    return value;
}

int strToIntDef(const QString &text, int fallback)
{
    int value = 0;
    return parseInteger(text, value) ? value : fallback;
}
