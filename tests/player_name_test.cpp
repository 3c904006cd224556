// The rule of the names that games go to a day's board under, which the server and the page share.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "hosts/common/name_characters.h"
#include "hosts/common/player_name.h"

namespace plim::hosts {
namespace {

TEST(PlayerName, KeepsPeoplesNamesOfAnyScriptTrimmed) {
    const std::pair<std::string_view, std::string_view> kept[] = {
        {"Ann", "Ann"},
        {"  Ann  ", "Ann"},
        {"  Ann B  ", "Ann B"},
        {"O'Brien", "O'Brien"},
        {"O\u2019Brien", "O\u2019Brien"},
        {"Anne-Marie", "Anne-Marie"},
        {"José", "José"},
        {"Zoe\u0308", "Zoe\u0308"},  // e and a combining diaeresis
        {"李小龙", "李小龙"},
        {"Жанна", "Жанна"},
        {"नमस्ते", "नमस्ते"},  // vowel signs are marks after their letters
        {"J.R. Ewing_2", "J.R. Ewing_2"},
        {"ééééééééééééééé\xC3\xA9", "ééééééééééééééé\xC3\xA9"},  // 16 characters of 2 bytes
        {"1234567890123456", "1234567890123456"},
        {"٣٤", "٣٤"},  // digits of another script
    };
    for (const auto& [text, name] : kept) {
        EXPECT_EQ(player_name(text), (std::variant<std::string, NameRefusal>(std::string(name))))
            << text;
    }
}

TEST(PlayerName, RefusesWhatIsNotANameSayingWhy) {
    const std::pair<std::string_view, std::string_view> refused[] = {
        {"", "give a name of 1 to 16 characters"},
        {"   ", "give a name of 1 to 16 characters"},
        {"12345678901234567", "at most 16 characters"},
        {"Zoe\u0308Zoe\u0308Zoe\u0308Zoe\u0308Z", "at most 16 characters"},  // marks count
        {"a\tb", "not U+0009"},
        {"Ann\n", "not U+000A"},
        {"a\x01z", "not U+0001"},
        {"a\x7f", "not U+007F"},
        {std::string_view("a\0b", 3), "not U+0000"},
        {"a/b", "not '/'"},
        {"<b>x</b>", "not '<'"},
        {"\"Ann\"", "not '\"'"},
        {"a&b", "not '&'"},
        {"\u0308e", "a mark such as U+0308 goes with the letter before it"},
        {"1\u0308", "goes with the letter before it"},
        {"a \u0301", "goes with the letter before it"},
        {"a\u200Bb", "not U+200B"},  // a space of no width
        {"a\u00A0b", "not U+00A0"},  // a space that does not break
        {"\xF0\x9F\x98\x80", "not U+1F600"},
        {"a\u202Eb", "not U+202E"},  // the text turned right to left
        {"\xC3", "not UTF-8"},
        {"\xC0\xAF", "not UTF-8"},          // overlong '/'
        {"\xED\xA0\x80", "not UTF-8"},      // a surrogate
        {"\xF4\x90\x80\x80", "not UTF-8"},  // past U+10FFFF
    };
    for (const auto& [text, reason] : refused) {
        const auto checked = player_name(text);
        ASSERT_TRUE(std::holds_alternative<NameRefusal>(checked)) << text;
        EXPECT_NE(std::get<NameRefusal>(checked).reason.find(reason), std::string::npos)
            << text << ": " << std::get<NameRefusal>(checked).reason;
    }
}

TEST(PlayerName, SaysWhatANameMayHold) {
    const auto checked = player_name("a/b");
    EXPECT_EQ(std::get<NameRefusal>(checked).reason,
              "a name holds letters of any script with their marks, digits, spaces, apostrophes "
              "and - . _, not '/'");
}

TEST(NameCharacters, ClassesFromUnicodesCategories) {
    const std::pair<char32_t, NameClass> classes[] = {
        {U'a', NameClass::Letter},
        {U'Z', NameClass::Letter},
        {U'\u00E9', NameClass::Letter},
        {U'\u674E', NameClass::Letter},
        {U'\u02BC', NameClass::Letter},  // the apostrophe that is a letter
        {U'\u0308', NameClass::Mark},
        {U'\u093F', NameClass::Mark},
        {U'0', NameClass::Digit},
        {U'\u0663', NameClass::Digit},
        {U' ', NameClass::Other},
        {U'\'', NameClass::Other},
        {U'\u00BD', NameClass::Other},  // a fraction is a number but no digit
        {U'\u0000', NameClass::Other},
        {U'\U0010FFFF', NameClass::Other},
        {U'\U0001F600', NameClass::Other},
        {U'\U00020000', NameClass::Letter},  // the first of a plane's ideographs
    };
    for (const auto& [c, kind] : classes) {
        EXPECT_EQ(name_class(c), kind) << static_cast<unsigned>(c);
    }
}

}  // namespace
}  // namespace plim::hosts
