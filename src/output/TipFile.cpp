#include "output/TipFile.h"

#include "app/AtomicFile.h"
#include "app/TextCodec.h"
#include "tips/Sheet.h"

namespace quintaro {

TipRowTexts parseTipLine(std::string_view line) {
    TipRowTexts t;
    for (int k = 0; k < 5; ++k) {
        const auto comma = line.find(',');
        if (comma == std::string_view::npos) continue;   // empty field, line unchanged
        t[k] = std::string(line.substr(0, comma));
        line.remove_prefix(comma + 1);
    }
    t[5] = std::string(line.substr(0, line.find(':')));
    return t;
}

TipSheetTexts parseTipLines(const std::vector<std::string>& lines) {
    TipSheetTexts sheet;
    for (std::size_t r = 0; r < sheet.size() && r < lines.size(); ++r) sheet[r] = parseTipLine(lines[r]);
    return sheet;
}

std::string formatTipFile(const std::vector<TipRowTexts>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const auto& row : rows) {
        std::string line = row[0];
        for (int k = 1; k < 6; ++k) line += "," + row[k];
        lines.push_back(std::move(line));
    }
    return encodeCp1252Lines(lines);
}

std::string formatTipFile(const TipSheetTexts& sheet) {
    return formatTipFile(std::vector<TipRowTexts>(sheet.begin(), sheet.end()));
}

std::string formatTipFile(const TipSheetTexts& sheet, const TipProvenance* provenance) {
    std::string out = formatTipFile(sheet);
    if (provenance) out += encodeCp1252Lines({provenanceLine(*provenance)});
    return out;
}

std::string formatFilledTipRows(const TipSheetTexts& sheet) {
    std::vector<TipRowTexts> filled;
    for (const auto& row : sheet)
        if (isTipRow(row)) filled.push_back(row);
    return formatTipFile(filled);
}

TipSheetTexts readTipFile(const std::string& path) { return parseTipLines(readTextLines(path)); }

void writeTipFile(const std::string& path, const TipSheetTexts& sheet, const TipProvenance* provenance) {
    writeFileAtomically(path, formatTipFile(sheet, provenance));
}

}  // namespace quintaro
