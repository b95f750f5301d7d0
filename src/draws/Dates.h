#pragma once
// Dates are day counts since 30 December 1899 (day 0), held as double as the
// draw file stores them; the fraction is the time of day.

#include <array>
#include <optional>
#include <string>

namespace quintaro {

struct Ymd {
    int year = 1899, month = 12, day = 30;
    bool operator==(const Ymd&) const = default;
};

// Weekday names, Sunday first (index 0), in the program's language.
struct DayNames {
    std::array<std::string, 7> shortNames{"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    std::array<std::string, 7> longNames{"Sonntag", "Montag", "Dienstag", "Mittwoch",
                                         "Donnerstag", "Freitag", "Samstag"};
};

// The program-wide names; choosing a language sets them.
DayNames& dayNames();
// The names in one of the program's languages ("de", "en", ... "cz"); German
// for an unknown code.
DayNames dayNamesOf(const std::string& languageCode);

double encodeDate(int year, int month, int day);
// Now, in local time, as a day count with the time of day as fraction.
double localNow();
Ymd decodeDate(double dayCount);
// Whole day of a day count (the fraction dropped, towards minus infinity).
double wholeDay(double dayCount);
// 0 = Sunday ... 6 = Saturday.
int weekday(double dayCount);

std::string formatDdMmYyyy(double d);      // "dd.mm.yyyy"
std::string formatDddDdMmYy(double d);     // "DDD dd.mm.yy"
std::string formatDdddDdMmYy(double d);    // "DDDD dd.mm.yy"
std::string formatYyyymmdd(double d);      // "yyyymmdd"
std::string formatIso(double d);           // "yyyy-mm-dd"

// "yyyy-mm-dd"; nullopt for anything that is not a valid calendar date.
std::optional<double> parseIso(const std::string& s);
// "dd.mm.yyyy"
std::optional<double> parseDdMmYyyy(const std::string& s);

// 3 December 1997, the first draw of the game and the pickers' minimum date.
constexpr double kFirstDrawDay = 35767;

}  // namespace quintaro
