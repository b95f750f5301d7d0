#pragma once
// Merging draws into the history by date, as an import does: the draws of a
// date given in `incoming` take the place of every stored record of that
// date; dates not stored yet are inserted in date order. Pure: the caller
// writes the result through DrawFile::rewrite (crash-safe) or not at all.

#include <vector>

#include "draws/Ziehung.h"

namespace quintaro {

struct DrawChange {
    enum class Kind { Added, Replaced };
    Kind kind = Kind::Added;
    double date = 0;                  // whole day
    std::vector<TZiehung> before;     // stored records of that date (empty when added)
    std::vector<TZiehung> after;      // the incoming records of that date
};

struct DrawMergeResult {
    std::vector<TZiehung> draws;      // the new history, ascending by date
    std::vector<DrawChange> changes;  // ascending by date
    int added = 0;                    // dates new to the history
    int replaced = 0;                 // stored dates whose numbers change
    int unchanged = 0;                // incoming dates stored with the same numbers
    bool changed() const { return added + replaced > 0; }
};

// Records of a date count as the same when they have the same numbers in the
// same order (the legacy digit bytes are not compared: a stored record keeps
// them when nothing else differs). Dates are compared as whole days.
DrawMergeResult mergeDraws(const std::vector<TZiehung>& stored, const std::vector<TZiehung>& incoming);

}  // namespace quintaro
