// The player's settings as the hosts keep them: the text read back as written, in any order,
// with the keys of a later build passed over, and a damaged text said in one line.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "hosts/realtime/player_settings.h"

namespace plim::realtime {
namespace {

using picture::ScaleMode;

// Between them the three settings write both sound words, both scale words and the volume's two
// ends, 0 and 100, so a limit off by one in the parser fails here.
TEST(PlayerSettings, TheTextReadsBackAsWritten) {
    for (const PlayerSettings& settings :
         {PlayerSettings{}, PlayerSettings{false, 0, ScaleMode::Whole},
          PlayerSettings{true, 100, ScaleMode::Fit}}) {
        const auto read = parse_settings(settings_text(settings));
        // std::get throws on the wrong alternative, so this check must come first; when it fails
        // it ends the whole test, not just this round.
        ASSERT_TRUE(std::holds_alternative<PlayerSettings>(read)) << settings_text(settings);
        EXPECT_EQ(std::get<PlayerSettings>(read), settings) << settings_text(settings);
    }
    // The round trip would still pass if writer and parser changed together; the literal text pins
    // the keys, their order and the defaults. The cases below that leave keys out rest on the same
    // defaults.
    EXPECT_EQ(settings_text({}), "sound=on\nvolume=25\nscale=fit\n");
}

TEST(PlayerSettings, ReadsTextsInAnyOrderAndSaysWhatIsDamaged) {
    // An empty `damage` marks a good text; with a reason given, `read` is not looked at.
    struct Case {
        const char* what;
        std::string text;
        PlayerSettings read;  // when good
        std::string damage;   // when damaged
    };
    const Case cases[] = {
        {"written", "sound=off\nvolume=40\nscale=whole\n", {false, 40, ScaleMode::Whole}, ""},
        {"reordered", "scale=whole\nsound=off\nvolume=40", {false, 40, ScaleMode::Whole}, ""},
        {"blanks and Windows line ends",
         "\r\n  volume = 7 \r\n\n\tsound=on\r\n",
         {true, 7, ScaleMode::Fit},
         ""},
        {"empty: the defaults", "", {}, ""},
        {"missing keys keep their defaults", "sound=off\n", {false, 25, ScaleMode::Fit}, ""},
        {"keys of a later build passed over",
         "colour=green\nvolume=60\nsize=big\n",
         {true, 60, ScaleMode::Fit},
         ""},
        {"no equals sign", "sound=on\nloud\n", {}, "line 2 is not key=value"},
        {"a word for a number",
         "volume=loud",
         {},
         "line 1: volume takes a whole number 0 to 100, not 'loud'"},
        {"too loud", "volume=101", {}, "line 1: volume takes a whole number 0 to 100, not '101'"},
        {"below silence",
         "volume=-1",
         {},
         "line 1: volume takes a whole number 0 to 100, not '-1'"},
        {"sound neither on nor off", "\nsound=yes", {}, "line 2: sound takes on or off, not 'yes'"},
        {"an unknown scale", "scale=2", {}, "line 1: scale takes fit or whole, not '2'"},
        {"a key twice", "sound=on\nsound=off", {}, "line 2: sound is given twice"},
        {"cut short in a write", "sound=on\nvol", {}, "line 2 is not key=value"},
        {"binary",
         std::string("\x7f"
                     "ELF\x01\x00",
                     6),
         {},
         "line 1 is not key=value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = parse_settings(c.text);
        if (c.damage.empty()) {
            // The message's std::get runs only when the check fails, when the variant does hold a
            // SettingsDamage.
            ASSERT_TRUE(std::holds_alternative<PlayerSettings>(read))
                << std::get<SettingsDamage>(read).reason;
            EXPECT_EQ(std::get<PlayerSettings>(read), c.read);
        } else {
            ASSERT_TRUE(std::holds_alternative<SettingsDamage>(read));
            // The whole reason is compared, so any rewording in the parser must be made in the
            // table too.
            EXPECT_EQ(std::get<SettingsDamage>(read).reason, c.damage);
        }
    }
}

}  // namespace
}  // namespace plim::realtime
