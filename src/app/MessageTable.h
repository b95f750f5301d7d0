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

}  // namespace quintaro
