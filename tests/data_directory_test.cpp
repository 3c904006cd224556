// Where the pictures are looked for.

#include "app/data_directory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace plim::app {
namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(DataDirectory, CandidatesInOrder) {
    const std::filesystem::path installed = PLIM_INSTALLED_DATA_DIR;
    struct Case {
        // In order: the directory given, XDG_DATA_HOME, the home directory and the path of the
        // program.
        DataDirectoryHints hints;
        Paths expected;
    };
    // A given directory shuts out all the others. Otherwise the user's own comes first, then the
    // installed one, then "data" beside the program: /opt/plim/plim leads to /opt/plim/data. An
    // empty program path adds no candidate, and the home directory is used only when XDG_DATA_HOME
    // gives none.
    const Case cases[] = {
        {{"/given", "/xdg", "/home/p", "/opt/plim/plim"}, {"/given"}},
        {{std::nullopt, "/xdg", "/home/p", "/opt/plim/plim"},
         {"/xdg/plim", installed, "/opt/plim/data"}},
        {{std::nullopt, std::nullopt, "/home/p", "/opt/plim/plim"},
         {"/home/p/.local/share/plim", installed, "/opt/plim/data"}},
        // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
        {{std::nullopt, "relative", "/home/p", ""}, {"/home/p/.local/share/plim", installed}},
        {{std::nullopt, std::nullopt, std::nullopt, ""}, {installed}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data_directory_candidates(c.hints), c.expected);
    }
}

// A directory of its own for the test, holding the pictures named (as empty files); named after
// the test and the process, so that tests run at once never share one.
std::filesystem::path directory_holding(const std::string& name,
                                        std::initializer_list<const char*> pictures) {
    const auto directory =
        std::filesystem::path(::testing::TempDir()) /
        ("plim-data-" + std::to_string(getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name);
    // Starts from nothing, so that pictures left by an earlier run cannot count as found.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    for (const char* picture : pictures) {
        std::ofstream(directory / picture);
    }
    return directory;
}

TEST(DataDirectory, TheFirstHoldingThePicturesElseTheFirstThatExistsElseTheFirst) {
    const auto empty = directory_holding("empty", {});
    const auto half = directory_holding("half", {"GRID4.PCX"});
    const auto whole = directory_holding("whole", {"grid4.pcx", "Happy.Pcx"});
    // The complete directory wins although it comes last, and its pictures are found in any case
    // of letters.
    EXPECT_EQ(choose_data_directory({"/no/such/place", empty, half, whole}), whole);
    // With no complete directory, the first that exists is taken, even though the later one holds
    // one of the two pictures.
    EXPECT_EQ(choose_data_directory({"/no/such/place", empty, half}), empty);
    EXPECT_EQ(choose_data_directory({"/no/such/place", "/nor/here"}), "/no/such/place");
    // No candidates give an empty path.
    EXPECT_EQ(choose_data_directory({}), "");
}

TEST(DataDirectory, MissingPicturesAreFoundAsTheGameFindsThemAndSaidInOneLine) {
    struct Case {
        std::filesystem::path directory;
        std::vector<std::string_view> missing;
        // Passed to describe_missing() as it stands, so it can list places other than the
        // directory searched. They appear in the message in this order, separated by commas.
        Paths looked_in;
        std::string said;
    };
    const auto half = directory_holding("half", {"HAPPY.PCX"});
    const auto named_alike = directory_holding("named-alike", {});
    // A directory bearing a picture's name must still be reported as a missing picture.
    std::filesystem::create_directories(named_alike / "GRID4.PCX");  // not a file
    const Case cases[] = {
        {directory_holding("whole", {"grid4.pcx", "Happy.Pcx"}), {}, {}, ""},
        {half, {"GRID4.PCX"}, {half}, "GRID4.PCX not found (looked in " + half.string() + ")"},
        {named_alike,
         {"GRID4.PCX", "HAPPY.PCX"},
         {"/a", named_alike, "/c"},
         "GRID4.PCX and HAPPY.PCX not found (looked in /a, " + named_alike.string() + ", /c)"},
        {"/no/such/place",
         {"GRID4.PCX", "HAPPY.PCX"},
         {"/no/such/place"},
         "GRID4.PCX and HAPPY.PCX not found (looked in /no/such/place)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(missing_pictures(c.directory), c.missing) << c.directory;
        // A description is asked for only when something is missing, so the first case checks the
        // empty list alone.
        if (!c.missing.empty()) {
            EXPECT_EQ(describe_missing(c.missing, c.looked_in), c.said);
        }
    }
}

}  // namespace
}  // namespace plim::app
