// The stand-in for the maker's services: the basket service and the script
// updates as the shop submission and the click-script hand-off rely on them.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>

#include "support/LoopbackHttp.h"
#include "support/TempDir.h"

using namespace quintaro;

namespace {
HttpResponse get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    return test::loopbackHttpGet(r);
}
}  // namespace

TEST(StandInServer, BasketServiceAnswersAnAddressOrANotice) {
    test::DrawServer open({});
    HttpResponse r = get(open.base() + "/lotto/lotto.asp?Spiel=SuperEna&Wo=Lottoland&Tipps=3");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, open.base() + "/lotto/warenkorb2.asp?Spiel=SuperEna&Wo=Lottoland&Tipps=3&");
    HttpResponse page = get(r.body + "Tipp1=1,2,3,4,5,6");
    ASSERT_TRUE(page.ok);
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("1,2,3,4,5,6"), std::string::npos);

    test::DrawServer closed({"--basket-status", "503"});
    HttpResponse notice = get(closed.base() + "/lotto/lotto.asp?Spiel=Lotto&Wo=Tipp24&Tipps=12");
    ASSERT_TRUE(notice.ok);
    EXPECT_EQ(notice.status, 503);
    EXPECT_NE(notice.body.find("Mitteilung"), std::string::npos);
}

TEST(StandInServer, ScriptsComeWithLastModified) {
    test::TempDir dir;
    std::ofstream(dir.file("lottoland.txt")) << "Klick 1\r\n";
    struct stat st{};
    ASSERT_EQ(::stat(dir.file("lottoland.txt").c_str(), &st), 0);
    char expected[64];
    std::tm tm{};
    gmtime_r(&st.st_mtime, &tm);
    std::strftime(expected, sizeof expected, "%a, %d %b %Y %H:%M:%S GMT", &tm);

    test::DrawServer server({"--scripts", dir.path.string()});
    HttpResponse r = get(server.base() + "/scripts/lottoland.txt");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "Klick 1\r\n");
    EXPECT_EQ(r.lastModified, expected);
    for (const char* missing : {"/scripts/fehlt.txt", "/scripts/..%2Fserver.txt", "/scripts/.txt"})
        EXPECT_EQ(get(server.base() + missing).status, 404) << missing;
    EXPECT_EQ(get(server.base() + "/lotto/quintaro.asp?Programm=Anderes&Datum=20260524").status, 400);
}
