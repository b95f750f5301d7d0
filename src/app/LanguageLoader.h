#pragma once
// Interface languages: the table of the ten languages and the pure parts of
// the loader (matching groups of the base file to controls).

#include <array>
#include <string>
#include <vector>

#include "app/Form.h"

namespace quintaro {

struct Language {
    const char* menuItem;
    const char* caption;
    const char* code;
};

inline constexpr std::array<Language, 10> kLanguages{{
    {"Deutsch1", "Deutsch", "de"},
    {"Englisch1", "Englisch", "en"},
    {"Franzsisch1", "Französisch", "fr"},
    {"Spanisch1", "Spanisch", "sp"},
    {"Trkisch1", "Türkisch", "tr"},
    {"Russisch1", "Russisch", "ru"},
    {"Italienisch1", "Italienisch", "it"},
    {"Niederlndisch1", "Niederländisch", "nl"},
    {"Polnisch1", "Polnisch", "pl"},
    {"SCHECHISCH1", "Tschechisch", "cz"},
}};

// The program's language (index into kLanguages) for a locale as the
// environment names it: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty decides, by its language part ("es_ES.UTF-8" -> "es"). The
// codes the files use for Spanish and Czech are "sp" and "cz"; any language
// the program has no files for, and "C" or "POSIX", give German.
int languageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);
// The same for this process's environment.
int languageOfEnvironment();

// Applies a base file (and, when `translation` is given, its translation) to
// the windows' controls: for each component in window creation order and
// component order, the group is searched among the eleven groups from the last
// match on. Returns the names ("Form1.CheckBox3") of the controls matched.
std::vector<std::string> applyLanguage(const std::vector<Form*>& windows,
                                       const std::vector<std::string>& base,
                                       const std::vector<std::string>* translation);

// The base file for the windows as they are now: one five-line group for each
// control that has a caption or hint to translate, in component order.
std::vector<std::string> baseFileLines(const std::vector<Form*>& windows);
// Whether a control gets a group in the shipped base file.
bool inBaseFile(const Control& c);

}  // namespace quintaro
