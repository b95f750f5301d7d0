#include "DrawLine.h"

#include "Dates.h"

namespace quintaro {

std::string drawLine(const TZiehung& z, int blanksAfterDate) {
    std::string s = formatDddDdMmYy(z.Datum) + std::string(static_cast<std::size_t>(blanksAfterDate), ' ');
    for (int i = 0; i < 6; ++i) s += "  " + std::to_string(z.Zahlen[i]);
    s += " J:" + std::to_string(z.Zahlen[6]) + " S:" + std::to_string(z.Zahlen[7]);
    return s;
}

}  // namespace quintaro
