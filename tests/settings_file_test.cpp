// The window's settings file: missing is the defaults and writes nothing, damaged is said in one
// line and replaced by the defaults at once, each setting kept is the whole file renamed over
// the old one, and it lies in $XDG_CONFIG_HOME, else in ~/.config.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "hosts/files/settings_file.h"
#include "player_files_fixture.h"

namespace plim::files {
namespace {

namespace fs = std::filesystem;
using realtime::PlayerSettings;

// Every test works on one path below the fixture's own directory_, and reads and writes it as
// plain text beside the SettingsFile under test. What the class puts on disk is so checked as
// exact text, not only through its own parser.
class SettingsFileTest : public PlayerFilesTest {
  protected:
    fs::path file() const { return directory_ / "config" / "plim" / "settings"; }
    void write_text(const std::string& text) const { PlayerFilesTest::write_text(file(), text); }
    std::string read_text() const { return PlayerFilesTest::read_text(file()); }
    // A rename puts another inode at the path, while writing in place would keep the old one. If
    // stat fails, the expectation is recorded and the zeroed status gives 0.
    ino_t inode() const {
        struct stat status {};
        EXPECT_EQ(stat(file().c_str(), &status), 0);
        return status.st_ino;
    }
};

TEST_F(SettingsFileTest, AMissingFileIsTheDefaultsAndTheFirstKeepMakesIt) {
    SettingsFile settings(file(), err_);
    EXPECT_EQ(settings.kept(), PlayerSettings{});
    EXPECT_FALSE(fs::exists(file()));
    settings.keep_sound_on(false);
    EXPECT_EQ(read_text(), "sound=off\nvolume=25\nscale=fit\n");
    // A second object has only the disk to read from, so this shows that the text is read back as
    // it was written.
    EXPECT_EQ(SettingsFile(file(), err_).kept(),
              (PlayerSettings{false, 25, picture::ScaleMode::Fit}));
    EXPECT_EQ(err_.str(), "");
}

TEST_F(SettingsFileTest, EachKeepReplacesTheWholeFileWithNothingLeftBeside) {
    // No sound line and another order: the missing setting takes its default, on, and the next
    // keep writes all three in the fixed order.
    write_text("scale=whole\nvolume=70\n");
    SettingsFile settings(file(), err_);
    EXPECT_EQ(settings.kept(), (PlayerSettings{true, 70, picture::ScaleMode::Whole}));
    const ino_t before = inode();
    settings.keep_sound_on(false);
    EXPECT_NE(inode(), before);
    EXPECT_EQ(read_text(), "sound=off\nvolume=70\nscale=whole\n");
    // The one entry is the settings file itself; a leftover temporary file would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()),
              1);
    EXPECT_EQ(err_.str(), "");
}

TEST_F(SettingsFileTest, ADamagedFileIsSaidInOneLineAndReplacedByTheDefaults) {
    write_text("sound=off\nvolume=loud\n");
    SettingsFile settings(file(), err_);
    EXPECT_EQ(settings.kept(), PlayerSettings{});
    EXPECT_EQ(err_.str(), "plim: the settings in " + file().string() +
                              " cannot be read (line 2: volume takes a whole number 0 to 100, not "
                              "'loud'); replaced by the defaults\n");
    EXPECT_EQ(read_text(), "sound=on\nvolume=25\nscale=fit\n");
}

TEST_F(SettingsFileTest, AWriteThatFailsIsSaidInOneLineAndTheSettingKeptForTheRun) {
    // The configuration directory is a plain file: no directory can be made in it.
    std::ofstream(directory_ / "config") << "not a directory";
    SettingsFile settings(file(), err_);
    settings.keep_sound_on(false);
    EXPECT_FALSE(settings.kept().sound_on);
    const std::string said = err_.str();
    EXPECT_EQ(said.rfind("plim: cannot keep the settings in ", 0), 0u) << said;
    // One line in all, and it is the one about keeping, so opening the file under this path said
    // nothing.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(SettingsFilePath, FollowsXdgConfigHomeElseHome) {
    // Copies the text, since a later setenv may invalidate what getenv returned; nullopt keeps
    // unset apart from empty.
    const auto kept = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto xdg = kept("XDG_CONFIG_HOME");
    const auto home = kept("HOME");
    setenv("XDG_CONFIG_HOME", "/x/config", 1);
    setenv("HOME", "/h", 1);
    EXPECT_EQ(SettingsFile::default_path(), fs::path("/x/config/plim/settings"));
    // An empty value counts as unset.
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(SettingsFile::default_path(), fs::path("/h/.config/plim/settings"));
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    EXPECT_EQ(SettingsFile::default_path(), std::nullopt);
    // The environment belongs to the whole process. Both names are unset here, so one that was
    // unset before needs nothing.
    for (const auto& [name, value] : {std::pair{"XDG_CONFIG_HOME", xdg}, std::pair{"HOME", home}}) {
        if (value) {
            setenv(name, value->c_str(), 1);
        }
    }
}

}  // namespace
}  // namespace plim::files
