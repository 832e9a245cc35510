#pragma once
// The error every handler may raise: its message is shown in the application's
// error box and the rest of that handler does not run.
#include <QString>
#include <stdexcept>

class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

    static AppError cannotOpen(const QString &path) { return AppError(QStringLiteral("Cannot open file ") + path); }
    static AppError cannotCreate(const QString &path) { return AppError(QStringLiteral("Cannot create file ") + path); }
    static AppError notInteger(const QString &text)
    {
        return AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }

private:
    QString m_message;
};

// Whole-number conversion as the class library does it: an optional sign ("+"
// or "-"), then decimal digits, or hexadecimal ones after a "0x", "0X" or "$"
// prefix. Blanks (space, tab) may come before the number but not after it or
// inside it (" 15" is 15; "15 " and "- 1" are refused). 32-bit: a decimal
// value lies in the signed range, a hexadecimal one may use all 32 bits
// ("$FFFFFFFF" is -1). Anything else throws notInteger.
int strToInt(const QString &text);
// Same rules, but gives `fallback` instead of throwing.
int strToIntDef(const QString &text, int fallback);
