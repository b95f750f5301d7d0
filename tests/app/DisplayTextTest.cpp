// What reaches a person from outside: no control characters, no bytes that are
// not UTF-8, at most 16 KiB.

#include <gtest/gtest.h>

#include "app/DisplayText.h"

using namespace quintaro;

TEST(DisplayText, ControlCharactersBecomeQuestionMarks) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Zeile 1\r\nZeile 2\n\tEnde", "Zeile 1\r\nZeile 2\n\tEnde"},        // line breaks and tabs stay
        {"\x1b]0;pwned\x07\x1b[2Jtext", "?]0;pwned??[2Jtext"},                // retitle and clear the terminal
        {std::string("a\0b", 3), "a?b"},
        {"a\x7f" "b", "a?b"},                                                  // DEL
        {"a\xc2\x9b" "31mb", "a?31mb"},                                        // C1 CSI as UTF-8
        {"Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac \xd0\x96 \xf0\x9f\x8e\xb2", "Grüße € Ж 🎲"},   // letters stay
        {"a\xff\xfe" "b", "a??b"},                                            // no UTF-8
        {"a\xc3", "a?"},                                                       // cut sequence
        {"\xc0\xaf", "??"},                                                    // overlong "/"
        {"\xed\xa0\x80", "???"},                                               // surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayText(c.in), c.out) << c.in;
        EXPECT_EQ(displayText(displayText(c.in)), displayText(c.in)) << c.in;
    }
}

TEST(DisplayText, LongTextsAreCutWithTheirLength) {
    const std::string small(kDisplayLimit, 'x');
    EXPECT_EQ(displayText(small), small);   // exactly the limit: whole

    std::string big;
    while (big.size() < 100000) big += "Zahl \xc3\xa4\x1b ";   // a two-byte letter and a control character
    const std::string shown = displayText(big);
    EXPECT_LE(shown.size(), kDisplayLimit);
    EXPECT_GT(shown.size(), kDisplayLimit - 64);
    EXPECT_NE(shown.find("(" + std::to_string(big.size()) + " Bytes)"), std::string::npos);
    EXPECT_EQ(shown.find('\x1b'), std::string::npos);
    EXPECT_EQ(displayText(shown), shown);   // nothing is cut twice
    // The cut never splits a letter.
    const std::string head = shown.substr(0, shown.find("\n…"));
    EXPECT_EQ(displayText(head), head);
}
