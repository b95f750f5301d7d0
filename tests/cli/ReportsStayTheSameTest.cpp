// The reports of the two analyses of the history and the rows of the tip
// calculation, byte for byte as the program wrote them before any change of
// speed: the cases and the files are in tests/fixtures/reports (cases.txt).

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/CliRun.h"

using namespace quintaro;
using namespace quintaro::clitest;

namespace {

const std::string kFixtures = QUINTARO_SOURCE_DIR "/tests/fixtures/reports/";

struct ReportCase {
    std::string name, file;
    std::vector<std::string> args;
};

// The case's name in the test's output, not its bytes.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

std::vector<ReportCase> reportCases() {
    std::vector<ReportCase> cases;
    std::istringstream in(slurp(kFixtures + "cases.txt"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ReportCase c;
        std::string args;
        std::getline(fields, c.name, '\t');
        std::getline(fields, c.file, '\t');
        std::getline(fields, args);
        std::istringstream words(args);
        for (std::string w; words >> w;) c.args.push_back(w[0] == '@' ? kFixtures + w.substr(1) : w);
        cases.push_back(c);
    }
    return cases;
}

std::string goldenName(const ReportCase& c) {
    const std::string ext = c.file == "Test.txt" ? ".txt" : c.file == "Test.rtf" ? ".rtf" : ".json";
    return kFixtures + c.name + ext;
}

class ReportsStayTheSame : public Cli, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportsStayTheSame, ByteForByte) {
    const ReportCase& c = GetParam();
    setHistory(shippedHistory());
    const Result r = run(c.args);
    ASSERT_EQ(r.rc, 0) << r.err;
    const std::string written = c.file == "stdout" ? r.out : slurp(home + "/" + c.file);
    ASSERT_TRUE(std::filesystem::exists(goldenName(c))) << goldenName(c);
    EXPECT_EQ(written, slurp(goldenName(c))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportsStayTheSame, ::testing::ValuesIn(reportCases()),
                         [](const ::testing::TestParamInfo<ReportCase>& i) {
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
