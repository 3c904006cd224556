// Where the pictures are looked for.

#include "app/data_directory.h"

#include <gtest/gtest.h>

namespace plim::app {
namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(DataDirectory, CandidatesInOrder) {
    const std::filesystem::path installed = PLIM_INSTALLED_DATA_DIR;
    struct Case {
        DataDirectoryHints hints;
        Paths expected;
    };
    const Case cases[] = {
        {{"/given", "/xdg", "/home/p", "/opt/plim/plim"}, {"/given"}},
        {{std::nullopt, "/xdg", "/home/p", "/opt/plim/plim"}, {"/xdg/plim", installed, "/opt/plim/data"}},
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

TEST(DataDirectory, TheFirstThatExistsElseTheFirst) {
    const auto existing = std::filesystem::temp_directory_path();
    EXPECT_EQ(choose_data_directory({"/no/such/place", existing}), existing);
    EXPECT_EQ(choose_data_directory({"/no/such/place", "/nor/here"}), "/no/such/place");
}

}  // namespace
}  // namespace plim::app
