#include "Dates.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace quintaro {

namespace {
// Days from 1970-01-01 for a proleptic Gregorian date.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

Ymd civilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr long long kUnixOffset = 25569;  // day count of 1970-01-01

bool validYmd(int y, int m, int d) {
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int max = len[m - 1];
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) max = 29;
    return d <= max;
}

std::string two(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}
}  // namespace

// Per thread: a run apart from the window (on a thread of its own) sets up its
// own language without touching the names the window is drawing with.
DayNames& dayNames() {
    thread_local DayNames names = dayNamesOf("de");
    return names;
}

DayNames dayNamesOf(const std::string& code) {
    struct Names {
        const char* code;
        std::array<const char*, 7> shortNames, longNames;
    };
    static const Names table[] = {
        {"en", {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
         {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}},
        {"fr", {"dim", "lun", "mar", "mer", "jeu", "ven", "sam"},
         {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"}},
        {"sp", {"dom", "lun", "mar", "mié", "jue", "vie", "sáb"},
         {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"}},
        {"tr", {"Paz", "Pzt", "Sal", "Çar", "Per", "Cum", "Cmt"},
         {"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"}},
        {"ru", {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"},
         {"воскресенье", "понедельник", "вторник", "среда", "четверг", "пятница", "суббота"}},
        {"it", {"dom", "lun", "mar", "mer", "gio", "ven", "sab"},
         {"domenica", "lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato"}},
        {"nl", {"zo", "ma", "di", "wo", "do", "vr", "za"},
         {"zondag", "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag"}},
        {"pl", {"nd", "pn", "wt", "śr", "cz", "pt", "sb"},
         {"niedziela", "poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota"}},
        {"cz", {"ne", "po", "út", "st", "čt", "pá", "so"},
         {"neděle", "pondělí", "úterý", "středa", "čtvrtek", "pátek", "sobota"}},
    };
    DayNames names;   // German
    for (const Names& n : table) {
        if (code != n.code) continue;
        for (int d = 0; d < 7; ++d) {
            names.shortNames[d] = n.shortNames[d];
            names.longNames[d] = n.longNames[d];
        }
    }
    return names;
}

double encodeDate(int year, int month, int day) {
    return static_cast<double>(daysFromCivil(year, month, day) + kUnixOffset);
}

double wholeDay(double dayCount) { return std::floor(dayCount); }

Ymd decodeDate(double dayCount) {
    return civilFromDays(static_cast<long long>(wholeDay(dayCount)) - kUnixOffset);
}

int weekday(double dayCount) {
    // Day 0 (30 December 1899) was a Saturday.
    long long d = static_cast<long long>(wholeDay(dayCount));
    return static_cast<int>(((d + 6) % 7 + 7) % 7);
}

std::string formatDdMmYyyy(double d) {
    Ymd v = decodeDate(d);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", v.day, v.month, v.year);
    return buf;
}

std::string formatDddDdMmYy(double d) {
    Ymd v = decodeDate(d);
    return dayNames().shortNames[weekday(d)] + " " + two(v.day) + "." + two(v.month) + "." +
           two(v.year);
}

std::string formatDdddDdMmYy(double d) {
    Ymd v = decodeDate(d);
    return dayNames().longNames[weekday(d)] + " " + two(v.day) + "." + two(v.month) + "." +
           two(v.year);
}

std::string formatYyyymmdd(double d) {
    Ymd v = decodeDate(d);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", v.year, v.month, v.day);
    return buf;
}

std::string formatIso(double d) {
    Ymd v = decodeDate(d);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", v.year, v.month, v.day);
    return buf;
}

std::optional<double> parseIso(const std::string& s) {
    int y, m, d;
    char tail;
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
    if (!validYmd(y, m, d)) return std::nullopt;
    return encodeDate(y, m, d);
}

std::optional<double> parseDdMmYyyy(const std::string& s) {
    int y, m, d;
    char tail;
    if (std::sscanf(s.c_str(), "%d.%d.%d%c", &d, &m, &y, &tail) != 3) return std::nullopt;
    if (!validYmd(y, m, d)) return std::nullopt;
    return encodeDate(y, m, d);
}

double localNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return encodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

}  // namespace quintaro
