// The settings store file: a Windows registry export read and written with
// each value's type kept.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>

#include "app/AtomicFile.h"
#include "app/Registry.h"
#include "app/TextCodec.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace quintaro {
namespace {

using test::TempDir;

const std::string kFixture = std::string(QUINTARO_FIXTURES_DIR) + "/registry/quintaro.reg";

RegValue dword(std::int32_t v) {
    RegValue r;
    r.type = RegType::Dword;
    r.dword = v;
    return r;
}
RegValue text(std::string s) {
    RegValue r;
    r.type = RegType::String;
    r.text = std::move(s);
    return r;
}
RegValue binary(std::string b) {
    RegValue r;
    r.type = RegType::Binary;
    r.bytes = std::move(b);
    return r;
}
RegValue other(unsigned type, std::string b) {
    RegValue r;
    r.type = RegType::Other;
    r.otherType = type;
    r.bytes = std::move(b);
    return r;
}

std::string utf16le(const std::string& utf8Text) {
    // encodeUtf16Lines adds a BOM and a CR LF per line; keep the BOM, the text
    // here already carries its own line ends.
    std::string enc = encodeUtf16Lines({utf8Text});
    return enc.substr(0, enc.size() - 4);
}

TEST(Registry, ReadsRegeditExportWithTypes) {
    const std::string bytes = readWholeFile(kFixture);
    // The fixture is what regedit writes: UTF-16 LE with BOM and CR LF.
    ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    ASSERT_NE(bytes.find(std::string("\r\0\n\0", 4)), std::string::npos);

    const Registry reg = Registry::parse(bytes);
    const RegKey* k = reg.findKey(kQuintaroKey);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(*k->find("NeuerSchein"), dword(1));
    EXPECT_EQ(*k->find("Losnummer"), text("0815"));
    EXPECT_EQ(*k->find("height"), dword(500));
    EXPECT_EQ(*k->find("Spiel77Ja"), dword(-1));
    EXPECT_EQ(*k->find("Edit14F8"), text("C:\\Lotto\\schein2.jpg"));
    EXPECT_EQ(*k->find("Notiz"), text("Er sagte \"Grüß Gott\""));
    EXPECT_EQ(*k->find("DruckSchrift"), binary("\x03"));
    const RegValue* date = k->find("DateTimePicker2");
    ASSERT_TRUE(date && date->type == RegType::Binary && date->bytes.size() == 8);
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | static_cast<unsigned char>(date->bytes[i]);
    EXPECT_EQ(std::bit_cast<double>(bits), 43831.0);   // 1 January 2020
    std::string muster;
    for (int i = 0; i < 30; ++i) muster += static_cast<char>(i);
    EXPECT_EQ(*k->find("Muster"), binary(muster));   // continued over two lines
    EXPECT_EQ(*k->find("Liste"), other(7, std::string("a\0\0\0b\0\0\0\0\0", 10)));

    // Typed reads tell a wrong type from a missing value.
    EXPECT_EQ(k->readInt("UpDown7").value, 100);
    EXPECT_EQ(k->readInt("updown7").status, RegStatus::Ok);   // names ignore case
    EXPECT_EQ(k->readInt("Losnummer").status, RegStatus::WrongType);
    EXPECT_EQ(k->readString("NeuerSchein").status, RegStatus::WrongType);
    EXPECT_EQ(k->readBinary("Losnummer").status, RegStatus::WrongType);
    EXPECT_EQ(k->readInt("Liste").status, RegStatus::WrongType);
    EXPECT_EQ(k->readString("Liste").status, RegStatus::WrongType);
    EXPECT_EQ(k->readInt("Chekcbox2").status, RegStatus::Absent);
    EXPECT_TRUE(k->readBool("Chekcbox1").value);
    EXPECT_FALSE(k->readBool("Chekcbox3").value);

    const RegKey* other = reg.findKey("HKEY_CURRENT_USER\\Software\\Kelvaro\\Clickrun\\Settings");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->readString("Pfad").value, "C:\\Programme\\Clickrun");
    EXPECT_EQ(other->readString("NeuerSchein").status, RegStatus::Absent);
}

TEST(Registry, WritesRegeditFormat) {
    Registry reg;
    RegKey& k = reg.key(kQuintaroKey);
    k.writeInt("UpDown7", 42);
    k.writeInt("Farbe", -2147483640);
    k.writeString("Pfad", "C:\\a \"b\"");
    std::string bytes;
    for (int i = 0; i < 30; ++i) bytes += static_cast<char>(i);
    k.writeBinary("Muster", bytes);
    k.writeBinary("Leer", "");
    k.writeString("Zeilen", "a\nb");
    k.set("", text("Vorgabe"));
    k.set("Liste", other(7, std::string("a\0\0\0", 4)));
    k.writeInt("updown7", 43);   // same value, other spelling: replaced in place

    const std::string expected =
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro\\Quintaro]\r\n"
        "\"UpDown7\"=dword:0000002b\r\n"
        "\"Farbe\"=dword:80000008\r\n"
        "\"Pfad\"=\"C:\\\\a \\\"b\\\"\"\r\n"
        "\"Muster\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\r\n"
        "  16,17,18,19,1a,1b,1c,1d\r\n"
        "\"Leer\"=hex:\r\n"
        "\"Zeilen\"=hex(1):61,00,0a,00,62,00,00,00\r\n"
        "@=\"Vorgabe\"\r\n"
        "\"Liste\"=hex(7):61,00,00,00\r\n"
        "\r\n";
    EXPECT_EQ(reg.serialize(), expected);

    // Regedit's wrapping: continuation lines of two blanks and 25 bytes.
    Registry wide;
    wide.key("HKEY_CURRENT_USER\\X").writeBinary("ShellState", std::string(60, '\x11'));
    const auto lines = splitLines(wide.serialize());
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[3].size(), 78u);   // "ShellState"=hex: and 20 bytes, then the backslash
    EXPECT_EQ(lines[4].size(), 78u);
    EXPECT_EQ(lines[4].substr(0, 4), "  11");
}

TEST(Registry, RoundTripKeepsEveryValueAndType) {
    Registry reg;
    RegKey& k = reg.key(kQuintaroKey);
    k.writeInt("Min", INT32_MIN);
    k.writeInt("Max", INT32_MAX);
    k.writeString("Leer", "");
    k.writeString("Umlaute ä\\\"", "Grüße € \\ \" Ende");
    k.writeString("Mehrzeilig", std::string("eins\r\nzwei\0drei", 15));
    k.writeBinary("Nullen", std::string(100, '\0'));
    k.set("Qword", other(0xb, std::string(8, '\x7f')));
    k.set("Nichts", other(0, ""));
    reg.key("HKCU\\Software\\Anderer").writeInt("A", 1);

    const Registry back = Registry::parse(reg.serialize());
    ASSERT_EQ(back.keys().size(), 2u);
    EXPECT_EQ(back.keys()[1].first, "HKEY_CURRENT_USER\\Software\\Anderer");
    ASSERT_EQ(back.keys()[0].second.values().size(), k.values().size());
    for (const auto& [name, v] : k.values()) {
        const RegValue* got = back.keys()[0].second.find(name);
        ASSERT_NE(got, nullptr) << name;
        // A text stops at its first NUL, as the registry reads it.
        RegValue want = v;
        if (name == "Mehrzeilig") want.text = "eins\r\nzwei";
        EXPECT_EQ(*got, want) << name;
    }
}

TEST(Registry, ReadsEveryEncoding) {
    const std::string body =
        "\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro\\Quintaro]\r\n\"Name\"=\"Grüß\"\r\n\"Zahl\"=dword:0000002a\r\n";
    const std::string v5 = "Windows Registry Editor Version 5.00\r\n" + body;
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-16 LE with BOM", utf16le(v5)},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + v5},
        {"UTF-8", v5},
        {"REGEDIT4 in Windows-1252", utf8ToCp1252("REGEDIT4\r\n" + body)},
        {"LF line ends", "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro\\Quintaro]\n"
                         "\"Name\"=\"Grüß\"\n\"Zahl\"=dword:0000002a"},
    };
    for (const auto& c : cases) {
        const Registry reg = Registry::parse(c.bytes);
        const RegKey* k = reg.findKey(kQuintaroKey);
        ASSERT_NE(k, nullptr) << c.what;
        EXPECT_EQ(k->readString("Name").value, "Grüß") << c.what;
        EXPECT_EQ(k->readInt("Zahl").value, 42) << c.what;
    }
    // hex(1) of a REGEDIT4 file is ANSI, of a 5.00 file UTF-16 LE.
    const Registry ansi = Registry::parse(
        "REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"T\"=hex(1):47,fc,00\r\n\"D\"=hex(4):2a,00,00,00\r\n");
    EXPECT_EQ(ansi.findKey("HKEY_CURRENT_USER\\X")->readString("T").value, "Gü");
    EXPECT_EQ(ansi.findKey("HKEY_CURRENT_USER\\X")->readInt("D").value, 42);
}

// Every value a damaged file still yields must be one the whole file holds,
// with its type and data.
void expectSubsetOf(const Registry& part, const Registry& whole, const std::string& what) {
    for (const auto& [path, key] : part.keys()) {
        const RegKey* wk = whole.findKey(path);
        ASSERT_NE(wk, nullptr) << what << " key " << path;
        for (const auto& [name, v] : key.values()) {
            const RegValue* wv = wk->find(name);
            ASSERT_NE(wv, nullptr) << what << " value " << name;
            EXPECT_EQ(v, *wv) << what << " value " << name;
        }
    }
}

TEST(Registry, TruncatedFileNeverMisreadsAValue) {
    Registry whole;
    RegKey& k = whole.key(kQuintaroKey);
    k.writeInt("Zahl", 0x12345678);
    k.writeString("Text", "ein \"Grüß\" \\ Text");
    k.writeBinary("Datum", std::string("\x00\x00\x00\x00\xe0\x66\xe5\x40", 8));
    std::string many;
    for (int i = 0; i < 40; ++i) many += static_cast<char>(i * 7);
    k.writeBinary("Lang", many);
    k.writeString("Zeilen", "a\nb");
    k.set("Liste", other(7, "xyz"));
    whole.key("HKEY_CURRENT_USER\\Zweiter").writeInt("Z", 7);

    const std::string utf8 = whole.serialize();
    const std::string utf16 = utf16le(utf8);
    for (const std::string* file : {&utf8, &utf16}) {
        for (std::size_t len = 0; len <= file->size(); ++len) {
            const std::string what = (file == &utf8 ? "UTF-8 cut at " : "UTF-16 cut at ") + std::to_string(len);
            Registry part;
            ASSERT_NO_THROW(part = Registry::parse(std::string_view(*file).substr(0, len))) << what;
            expectSubsetOf(part, whole, what);
        }
        // Whole, nothing is lost.
        const Registry full = Registry::parse(*file);
        expectSubsetOf(whole, full, "whole file");
    }
}

// Files that once read back other than written.
TEST(Registry, WhatIsWrittenReadsBackTheSame) {
    const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n";
    const std::pair<std::string, std::string> cases[] = {
        {head + std::string("\"Losnummer\"=\"47\0\0`0\"\r\n", 22), "47"},
        {head + "\"Losnummer\"=\"47\"\r\n[\\]\r\n\"Verirrt\"=dword:00000001\r\n", "47"},
        // A broken sequence in a file marked as UTF-8: written as it stood, it
        // made the next start read the whole file as Windows-1252.
        {"\xEF\xBB\xBF" + head + "\"Losnummer\"=\"4\xFE\xC3\xBC\"\r\n", "4\xEF\xBF\xBD\xC3\xBC"},
    };
    for (const auto& [file, text] : cases) {
        const Registry reg = Registry::parse(file);
        ASSERT_EQ(reg.keys().size(), 1u) << file;
        EXPECT_EQ(reg.keys()[0].second.values().size(), 1u) << file;
        EXPECT_EQ(reg.findKey("HKEY_CURRENT_USER\\X")->readString("Losnummer").value, text) << file;
        const std::string written = reg.serialize();
        EXPECT_EQ(Registry::parse(written).serialize(), written) << file;
    }
}

TEST(Registry, GarbageAndUnknownTypesNeverThrow) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::string junk(rng() % 600, '\0');
        for (auto& c : junk) c = static_cast<char>(rng());
        if (round % 2) junk = "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\X]\r\n" + junk;
        if (round % 3 == 0) junk = "\xFF\xFE" + junk;
        EXPECT_NO_THROW(Registry::parse(junk)) << round;
    }

    // Readable lines among broken ones are kept; broken values are absent.
    const Registry reg = Registry::parse(
        "\x01\x02 Unsinn\r\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro\\Quintaro]\r\n"
        "\"Gut\"=dword:00000005\r\n"
        "\"Kurz\"=dword:0005\r\n"
        "\"Offen\"=\"kein Ende\r\n"
        "\"Danach\"=\"x\" Rest\r\n"
        "\"Qword\"=qword:00000001\r\n"
        "\"Ziffer\"=hex:0,01\r\n"
        "\"Komma\"=hex:01,\r\n"
        "\"Multi\"=hex(7):61,00,00,00\r\n"
        "\"Expand\"=hex(2):25,00,00,00\r\n"
        "\"Chekcbox3\"=hex(b):01,00,00,00,00,00,00,00\r\n"
        "\"KeinGleich\" dword:00000001\r\n"
        "\"Geloescht\"=-\r\n"
        "[HKEY_CURRENT_USER\\kaputt\r\n"
        "\"Verirrt\"=dword:00000001\r\n"
        "[-HKEY_CURRENT_USER\\Weg]\r\n"
        "\"AuchVerirrt\"=dword:00000001\r\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro\\Quintaro]\r\n"
        "\"Fortsetzung\"=hex:01,02,\\\r\n");
    const RegKey* k = reg.findKey(kQuintaroKey);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->readInt("Gut").value, 5);
    for (const char* absent : {"Kurz", "Offen", "Danach", "Qword", "Ziffer", "Komma", "KeinGleich", "Geloescht",
                               "Verirrt", "AuchVerirrt", "Fortsetzung"})
        EXPECT_EQ(k->find(absent), nullptr) << absent;
    EXPECT_EQ(reg.keys().size(), 1u);
    // Values of a type the program does not read are kept as they are, and
    // reading them as a number or text is a wrong type.
    EXPECT_EQ(*k->find("Multi"), other(7, std::string("a\0\0\0", 4)));
    EXPECT_EQ(k->find("Expand")->otherType, 2u);
    EXPECT_EQ(k->readBool("Chekcbox3").status, RegStatus::WrongType);
    EXPECT_EQ(k->readString("Chekcbox3").status, RegStatus::WrongType);
    EXPECT_EQ(k->readBinary("Chekcbox3").status, RegStatus::WrongType);
}

TEST(Registry, LoadOfMissingOrUnreadableFileIsEmpty) {
    TempDir dir;
    EXPECT_TRUE(Registry::load(dir.file("fehlt.reg")).keys().empty());
    EXPECT_TRUE(Registry::load(dir.str()).keys().empty());   // a folder
}

TEST(Registry, SaveIsOwnerOnlyAndAtomic) {
    TempDir dir;
    const std::string folder = dir.file("config/Kelvaro");
    const std::string path = folder + "/Quintaro.reg";
    Registry reg;
    reg.key(kQuintaroKey).writeInt("Sprache", 3);
    ASSERT_NO_THROW(reg.save(path));   // creates both folders

    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(Registry::load(path).findKey(kQuintaroKey)->readInt("Sprache").value, 3);

    // A store of a wider mode (written by hand) becomes owner-only again.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    reg.key(kQuintaroKey).writeInt("Sprache", 4);
    ASSERT_NO_THROW(reg.save(path));
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Registry::load(path).findKey(kQuintaroKey)->readInt("Sprache").value, 4);

    // A save that cannot complete leaves the old file as it was: here the
    // file size limit stops the write of the temporary file.
    const std::string before = readWholeFile(path);
    reg.key(kQuintaroKey).writeInt("Sprache", 5);
    test::FileSizeLimit limit(8);
    EXPECT_THROW(reg.save(path), FileError);
    EXPECT_EQ(readWholeFile(path), before);
}

TEST(Registry, DefaultPathFollowsEnvironment) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* n : {"QUINTARO_REGISTRY", "XDG_CONFIG_HOME", "HOME"}) {
        const char* v = std::getenv(n);
        saved.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
    }

    ::setenv("QUINTARO_REGISTRY", "/tmp/q/test.reg", 1);
    ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
    ::setenv("HOME", "/home/spieler", 1);
    EXPECT_EQ(defaultRegistryPath(), "/tmp/q/test.reg");
    ::unsetenv("QUINTARO_REGISTRY");
    EXPECT_EQ(defaultRegistryPath(), "/xdg/Kelvaro/Quintaro.reg");
    ::setenv("XDG_CONFIG_HOME", "relativ", 1);   // not absolute: ignored
    EXPECT_EQ(defaultRegistryPath(), "/home/spieler/.config/Kelvaro/Quintaro.reg");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(defaultRegistryPath(), "/home/spieler/.config/Kelvaro/Quintaro.reg");

    for (const auto& s : saved) {
        if (s.value) ::setenv(s.name, s.value->c_str(), 1);
        else ::unsetenv(s.name);
    }
}

}  // namespace
}  // namespace quintaro
