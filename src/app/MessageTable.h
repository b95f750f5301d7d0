#pragma once
// The numbered texts of the current language. Before any message file is
// loaded the table holds the single line "Memo2".

#include <string>
#include <vector>

namespace quintaro {

class MessageTable {
public:
    // Line n, or an empty text when there is no such line.
    std::string operator[](int n) const {
        return n >= 0 && static_cast<std::size_t>(n) < m_lines.size() ? m_lines[n] : std::string();
    }
    void replace(std::vector<std::string> lines) { m_lines = std::move(lines); }
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines{"Memo2"};
};

// A message with its places filled: "%1", "%2", ... become the values in
// order, so that each language puts them where its grammar wants them.
inline std::string fillMessage(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t n = i + 1 < text.size() && text[i] == '%' ? static_cast<std::size_t>(text[i + 1] - '1') : values.size();
        if (n < values.size()) {
            out += values[n];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace quintaro
