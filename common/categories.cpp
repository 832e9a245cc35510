/*
 * Maps between the 143 category texts and their indices. table holds the texts in index order, and
 * index builds the reverse hash from text to index from it once. The Categories functions convert
 * both ways: text turns an index into its text, lookup turns a text into its index, and key gives
 * the decimal form used as an INI key. Both tables are function-local statics, built on first use;
 * C++11 makes that construction thread-safe.
 */
#include "categories.h"

#include <QHash>

namespace {

// Each text's position is its category number, so inserting or reordering entries renumbers every
// later category in saved data; Count in the header must equal the list length, 143.
const QStringList &table()
{
    // Index order. Entry 117 is written with a single equals sign and entry 123
    // keeps its historic spelling: both are part of the vocabulary that engine
    // definitions and saved profiles already use.
    static const QStringList texts = {
        QStringLiteral("Arts & Entertainment => General"),        // 0
        QStringLiteral("Arts & Entertainment => Books"),          // 1
        QStringLiteral("Arts & Entertainment => Dance"),          // 2
        QStringLiteral("Arts & Entertainment => Events"),         // 3
        QStringLiteral("Arts & Entertainment => Fashion"),        // 4
        QStringLiteral("Arts & Entertainment => Games"),          // 5
        QStringLiteral("Arts & Entertainment => Magazines"),      // 6
        QStringLiteral("Arts & Entertainment => Movies"),         // 7
        QStringLiteral("Arts & Entertainment => Music"),          // 8
        QStringLiteral("Arts & Entertainment => Restaurants"),    // 9
        QStringLiteral("Arts & Entertainment => Television"),     // 10
        QStringLiteral("Automotive => General"),                  // 11
        QStringLiteral("Automotive => Audio"),                    // 12
        QStringLiteral("Automotive => Insurance"),                // 13
        QStringLiteral("Automotive => Rental"),                   // 14
        QStringLiteral("Automotive => Clubs"),                    // 15
        QStringLiteral("Automotive => Maintenance"),              // 16
        QStringLiteral("Automotive => Sports"),                   // 17
        QStringLiteral("Business => General"),                    // 18
        QStringLiteral("Business => Accounting"),                 // 19
        QStringLiteral("Business => Banking"),                    // 20
        QStringLiteral("Business => Consultants"),                // 21
        QStringLiteral("Business => Economics"),                  // 22
        QStringLiteral("Business => Employment"),                 // 23
        QStringLiteral("Business => Finance"),                    // 24
        QStringLiteral("Business => Insurance"),                  // 25
        QStringLiteral("Business => Law"),                        // 26
        QStringLiteral("Business => Mail Order"),                 // 27
        QStringLiteral("Business => Supplies"),                   // 28
        QStringLiteral("Communications => General"),              // 29
        QStringLiteral("Communications => Advertising"),          // 30
        QStringLiteral("Communications => Consultants"),          // 31
        QStringLiteral("Communications => Media"),                // 32
        QStringLiteral("Communications => Public Relations"),     // 33
        QStringLiteral("Communications => Publishers"),           // 34
        QStringLiteral("Communications => Telecommunications"),   // 35
        QStringLiteral("Computer => Consultants"),                // 36
        QStringLiteral("Computer => Hardware"),                   // 37
        QStringLiteral("Computer => Internet"),                   // 38
        QStringLiteral("Computer => Multimedia"),                 // 39
        QStringLiteral("Computer => Services"),                   // 40
        QStringLiteral("Computer => Software"),                   // 41
        QStringLiteral("Computer => Supplies"),                   // 42
        QStringLiteral("Computer => Training"),                   // 43
        QStringLiteral("Computer => Web Hosting"),                // 44
        QStringLiteral("Computer => Web Design"),                 // 45
        QStringLiteral("Consumer => General"),                    // 46
        QStringLiteral("Consumer => Antiques"),                   // 47
        QStringLiteral("Consumer => Appliances"),                 // 48
        QStringLiteral("Consumer => Art"),                        // 49
        QStringLiteral("Consumer => Children"),                   // 50
        QStringLiteral("Consumer => Clothing"),                   // 51
        QStringLiteral("Consumer => Electronics"),                // 52
        QStringLiteral("Consumer => Flowers and Gardening"),      // 53
        QStringLiteral("Consumer => Food and Beverage"),          // 54
        QStringLiteral("Consumer => Furniture"),                  // 55
        QStringLiteral("Consumer => Goods"),                      // 56
        QStringLiteral("Consumer => Health Care"),                // 57
        QStringLiteral("Consumer => Household"),                  // 58
        QStringLiteral("Consumer => Insurance"),                  // 59
        QStringLiteral("Consumer => Mail Order"),                 // 60
        QStringLiteral("Consumer => Music"),                      // 61
        QStringLiteral("Consumer => Services"),                   // 62
        QStringLiteral("Education => General"),                   // 63
        QStringLiteral("Education => Adult"),                     // 64
        QStringLiteral("Education => College"),                   // 65
        QStringLiteral("Education => Consultants"),               // 66
        QStringLiteral("Education => Distance"),                  // 67
        QStringLiteral("Education => Preschool"),                 // 68
        QStringLiteral("Education => Supplies"),                  // 69
        QStringLiteral("Education => Vocational"),                // 70
        QStringLiteral("Government => General"),                  // 71
        QStringLiteral("Manufacturing => General"),               // 72
        QStringLiteral("Manufacturing => Agriculture"),           // 73
        QStringLiteral("Manufacturing => Chemical"),              // 74
        QStringLiteral("Manufacturing => Construction"),          // 75
        QStringLiteral("Manufacturing => Electronic"),            // 76
        QStringLiteral("Manufacturing => Food"),                  // 77
        QStringLiteral("Manufacturing => Furniture"),             // 78
        QStringLiteral("Manufacturing => Instruments"),           // 79
        QStringLiteral("Manufacturing => Machinery"),             // 80
        QStringLiteral("Manufacturing => Metals"),                // 81
        QStringLiteral("Manufacturing => Mining"),                // 82
        QStringLiteral("Manufacturing => Oil and Gas"),           // 83
        QStringLiteral("Manufacturing => Paper"),                 // 84
        QStringLiteral("Manufacturing => Pharmaceutical"),        // 85
        QStringLiteral("Manufacturing => Printing"),              // 86
        QStringLiteral("Manufacturing => Textile"),               // 87
        QStringLiteral("Medical => General"),                     // 88
        QStringLiteral("Medical => Clinics"),                     // 89
        QStringLiteral("Medical => Dental"),                      // 90
        QStringLiteral("Medical => Hospitals"),                   // 91
        QStringLiteral("Medical => Insurance"),                   // 92
        QStringLiteral("Medical => Laboratories"),                // 93
        QStringLiteral("Medical => Nursing"),                     // 94
        QStringLiteral("Medical => Research"),                    // 95
        QStringLiteral("Medical => Supplies"),                    // 96
        QStringLiteral("Medical => Veterinary"),                  // 97
        QStringLiteral("Military => General"),                    // 98
        QStringLiteral("Miscellaneous"),                          // 99
        QStringLiteral("Personal"),                               // 100
        QStringLiteral("Real Estate => General"),                 // 101
        QStringLiteral("Real Estate => Agents"),                  // 102
        QStringLiteral("Real Estate => Architecture"),            // 103
        QStringLiteral("Real Estate => Brokers"),                 // 104
        QStringLiteral("Real Estate => Commercial"),              // 105
        QStringLiteral("Real Estate => Construction"),            // 106
        QStringLiteral("Real Estate => Maintenance and Repair"),  // 107
        QStringLiteral("Real Estate => Mortgages"),               // 108
        QStringLiteral("Real Estate => Rentals"),                 // 109
        QStringLiteral("Real Estate => Residential"),             // 110
        QStringLiteral("Technology => General"),                  // 111
        QStringLiteral("Technology => Consultants"),              // 112
        QStringLiteral("Technology => Engineering"),              // 113
        QStringLiteral("Technology => Research"),                 // 114
        QStringLiteral("Technology => Science"),                  // 115
        QStringLiteral("Technology => Services"),                 // 116
        QStringLiteral("Transportation = General"),               // 117
        QStringLiteral("Transportation => Airline"),              // 118
        QStringLiteral("Transportation => Airplanes (Small)"),    // 119
        QStringLiteral("Transportation => Automobile"),           // 120
        QStringLiteral("Transportation => Boats"),                // 121
        QStringLiteral("Transportation => Bus"),                  // 122
        QStringLiteral("Transportation => Helecopter"),           // 123
        QStringLiteral("Transportation => Insurance"),            // 124
        QStringLiteral("Transportation => Motorcycles"),          // 125
        QStringLiteral("Transportation => Services"),             // 126
        QStringLiteral("Transportation => Shipping"),             // 127
        QStringLiteral("Transportation => Supplies"),             // 128
        QStringLiteral("Transportation => Trains"),               // 129
        QStringLiteral("Transportation => Trucks"),               // 130
        QStringLiteral("Travel => General"),                      // 131
        QStringLiteral("Travel => Airlines"),                     // 132
        QStringLiteral("Travel => Associations"),                 // 133
        QStringLiteral("Travel => Car Rentals"),                  // 134
        QStringLiteral("Travel => Cruises and Excursions"),       // 135
        QStringLiteral("Travel => Hotels"),                       // 136
        QStringLiteral("Travel => Publications"),                 // 137
        QStringLiteral("Travel => Agents"),                       // 138
        QStringLiteral("Sports => General"),                      // 139
        QStringLiteral("Sports => Clubs"),                        // 140
        QStringLiteral("Sports => Teams"),                        // 141
        QStringLiteral("Sports => Collecting"),                   // 142
    };
    // Returned by reference, so callers get the one static list without a copy per call.
    return texts;
}

// Reverse map from text to index, used only by lookup.
const QHash<QString, int> &index()
{
    // Filled by an immediately invoked lambda, so the const static is complete before its first
    // use.
    static const QHash<QString, int> map = [] {
        QHash<QString, int> m;
        const QStringList &t = table();
        // Every text is distinct, so each insert adds a new key and the hash ends with 143
        // entries.
        for (int i = 0; i < t.size(); ++i)
            m.insert(t.at(i), i);
        return m;
    }();
    return map;
}

}  // namespace

namespace Categories {

const QStringList &texts()
{
    return table();
}

QString text(int index)
{
    // Out-of-range indices, e.g. -1 or 143, give the empty text instead of reaching at().
    if (index < 0 || index >= Count)
        return QString();
    return table().at(index);
}

// Unknown text such as "miscellaneous" (wrong case) maps to 0, "Arts & Entertainment => General",
// not to "Miscellaneous" at 99.
int lookup(const QString &text)
{
    // Whole text, exact and case-sensitive; anything else is category 0.
    return index().value(text, 0);
}

// Accepts any int without a range check; only the number's text is produced.
QString key(int index)
{
    // Decimal with no padding: 7 gives "7", 142 gives "142".
    return QString::number(index);
}

}  // namespace Categories
