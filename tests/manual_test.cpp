// The manual page, --help and the command line parser agree on the options.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/options.h"

namespace plim::app {
namespace {

std::set<std::string> options_named_in(const std::string& text, const std::regex& pattern) {
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it) {
        names.insert("--" + (*it)[1].str());
    }
    return names;
}

std::string manual_page() {
    std::ifstream in(PLIM_MANUAL_PAGE);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Manual, ListsTheOptionsOfTheHelpAndTheParserTakesThemAll) {
    // In the page each option stands as \-\-name, with \- for every hyphen, after its short
    // form where it has one; in the help the same.
    std::string page = manual_page();
    ASSERT_FALSE(page.empty());
    page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    const auto in_page = options_named_in(
        page,
        std::regex(R"(^\.B[IR]? (?:-[a-zA-Z] ", " )?--([a-z][a-z-]*))", std::regex::multiline));
    const auto in_help =
        options_named_in(usage_text(), std::regex(R"(\n  (?:-[a-zA-Z], )?--([a-z][a-z-]*))"));
    EXPECT_EQ(in_page, in_help);
    EXPECT_GE(in_help.size(), 10u);
    for (const auto& name : in_help) {
        const auto parsed = parse_options({name});
        if (const auto* error = std::get_if<UsageError>(&parsed)) {
            EXPECT_EQ(error->message.find("unknown option"), std::string::npos) << name;
        }
    }
}

TEST(Manual, NamesTheShortFormsAndTheInstalledDataDirectoryOfTheBuild) {
    const std::string page = manual_page();
    EXPECT_NE(page.find(".BR \\-h \", \" \\-\\-help"), std::string::npos);
    EXPECT_NE(page.find(".BR \\-V \", \" \\-\\-version"), std::string::npos);
    EXPECT_NE(page.find(PLIM_INSTALLED_DATA_DIR), std::string::npos);
    EXPECT_NE(page.find(std::string("\"plim ") + PLIM_VERSION + "\""), std::string::npos);
    EXPECT_EQ(page.find('@'), std::string::npos) << "a name left unfilled";
}

}  // namespace
}  // namespace plim::app
