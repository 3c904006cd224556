// The session of the real-time hosts, game after game, against fake surroundings in the window's
// configuration (play again, or a single game with --once or --record) and the page's (run again
// after the session ended, as a click on the ended page does): which games count towards the
// best score, what ends the session, that a script plays in the first game only, that the sound
// stays as M left it and the choice is kept for the next run, and that the best shows in the title
// and the banner after each game.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <utility>

#include "app/directory_disk.h"
#include "app/game_recipe.h"
#include "fake_world.h"
#include "game_fixture.h"
#include "hosts/realtime/session.h"
#include "hosts/realtime/title.h"
#include "replay/replay.h"

namespace plim::realtime {
namespace {

using platform::Nanoseconds;
using testing::Click;
using testing::FakeWorld;
using testing::Happening;
using testing::kMs;
using testing::kSecond;
using testing::Quit;
using testing::Touch;

constexpr std::int64_t kClock = 10 * 3600 * 100;  // 10:00:00.00

// Stands in for the score store and logs what the session offers. The best score starts at the
// case's value, while the list of best games starts empty.
class FakeScores final : public ScoreStore {
  public:
    explicit FakeScores(std::optional<int> best) : best_(best) {}
    std::optional<int> best() const override { return best_; }
    const hosts::BestGames& best_games() const override { return games_; }
    // With no best yet, value_or yields the game's own score, so the first offer becomes the best;
    // with a best of 540, an offer of 300 leaves 540. The place returned comes from the ranked
    // list, not from this number.
    std::optional<std::size_t> offer(const hosts::PlayedGame& game,
                                     std::string_view recording) override {
        offers.push_back(game.score);
        // Copied into a string, because the view owns none of its text and the test parses it
        // after the session has ended.
        recordings.emplace_back(recording);
        best_ = std::max(game.score, best_.value_or(game.score));
        return games_.add(game).place;
    }
    // The two lists run in parallel: recordings[i] is the recording of the game that scored
    // offers[i].
    std::vector<int> offers;
    std::vector<std::string> recordings;

  private:
    std::optional<int> best_;
    hosts::BestGames games_;
};

// The settings kept from an earlier run, and every choice kept since.
class FakeSettings final : public SettingsStore {
  public:
    PlayerSettings kept() const override { return kept_; }
    // The choice becomes what kept() answers from now on, and is also logged, so a test can tell a
    // choice kept once from one kept twice or not at all.
    void keep(const PlayerSettings& settings) override {
        kept_ = settings;
        keeps.push_back(settings);
    }
    // Public so that the expected settings can be built from it: after M they must equal these in
    // every field but the sound.
    static constexpr PlayerSettings kEarlier{true, 60, picture::ScaleMode::Whole};
    std::vector<PlayerSettings> keeps;

  private:
    PlayerSettings kept_ = kEarlier;
};

// Each game of the session starts a minute after the one before.
std::function<hosts::DateAndTime()> minute_after_minute() {
    // The count lives in the lambda, so each call of this function begins again at 14:00. The
    // expected banners take game i as played at minute i, which holds as long as the session asks
    // once for each game, counted or not.
    return [minute = 0]() mutable { return hosts::DateAndTime{{2026, 12, 21}, 14, minute++}; };
}

platform::Key key(const char* name) {
    return {platform::KeyKind::Ordinary, name};
}

// The pointer sweeps over the board through the play of a game that starts at `start` (wall
// time since the first start), hitting what it meets; Enter ends the final wait.
std::vector<Happening> a_persons_game(Nanoseconds start) {
    // The 1800 moves come 47 ms apart, from 10 s to about 94.6 s after the start, all before the
    // Enter at 107 s. The steps of 37 and 53 wrap within x 40 to 599 and y 80 to 379: (40, 80),
    // (77, 133), (114, 186) and so on. With no randomness the same input comes in each run.
    std::vector<Happening> game;
    for (int i = 0; i < 1800; ++i) {
        game.push_back({start + 10 * kSecond + i * 47 * kMs,
                        platform::PointerPosition{40 + (i * 37) % 560, 80 + (i * 53) % 300}});
    }
    game.push_back({start + 107 * kSecond, key("enter")});
    return game;
}

// A recording of the same sweep, with a key "a" in the opening that only it presses.
hosts::Script a_recording() {
    hosts::Script script{.clock_hundredths = kClock, .header = {}, .inputs = {}};
    // Put in at 2.3 s, ahead of the first move at 10 s, so the inputs stay in the order of their
    // times.
    script.inputs.push_back({2300 * kMs, key("a")});
    for (const Happening& happening : a_persons_game(0)) {
        // Keeps the pointer moves and drops the closing Enter, for which get_if gives null. A case
        // that plays this script therefore brings its own Enter at 107 s.
        if (const auto* position = std::get_if<platform::PointerPosition>(&happening.what)) {
            script.inputs.push_back({happening.at, *position});
        }
    }
    return script;
}

// WindowOnce turns playing again off and PageOnTouchScreen changes the pointing. Window and Page
// give the session the same options; what sets a page apart is that its case may list a second
// exit code and so run the session again.
enum class Host { Window, WindowOnce, Page, PageOnTouchScreen };
// Autoplay gives the recipe a fixed seed, Script gives it a_recording(), and Person gives it
// neither, so the input then comes from the happenings alone.
enum class Player { Person, Autoplay, Script };

// Whole without counted is a game that the simulated player or a script brought to its end; a game
// cut short is never counted in the cases below.
struct GameOutcome {
    bool whole = false;    // came to its own end
    bool counted = false;  // offered to the store
};

// One session from its surroundings to its expected results. Times in the happenings run on from
// the first start through every game and run, so each later game needs its start added to its
// inputs.
struct Case {
    const char* what;
    Host host;
    Player player;
    std::map<std::string, std::string> environment;
    std::optional<int> best_before;
    std::vector<Happening> happenings;
    // The length of this list also decides how often run() is called.
    std::vector<int> exit_codes;  // one for each run of the session
    // In the order of play over all runs together, not run by run.
    std::vector<GameOutcome> games;
    // False also makes the test expect exactly one kept choice of settings, and true expects none.
    bool sound_on_at_end = true;
    std::vector<hosts::Banner> pause_banners;
    // Every game the day's game of this date: its store holds the day's best.
    std::optional<hosts::CalendarDate> daily = std::nullopt;
};

// The happenings of the parts, in the order of their times.
std::vector<Happening> in_order(const std::vector<std::vector<Happening>>& parts) {
    std::vector<Happening> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    // Parts may overlap in time: the M at 20 s falls inside the sweep, and the click at 110 s is
    // listed ahead of it. Being stable, the sort leaves happenings of the same time in the order
    // of their parts.
    std::stable_sort(all.begin(), all.end(),
                     [](const Happening& a, const Happening& b) { return a.at < b.at; });
    return all;
}

// shown() is asked first, so that front() is not called on a banner without lines.
bool starts_with(const hosts::Banner& banner, std::string_view first) {
    return banner.shown() && banner.lines.front().starts_with(first);
}

// Each case plays with a fresh world and store, then the shared trace is cut into games and the
// expected offers, banners and titles are worked out from it. The scores are thus read from the
// trace and not written into the table.
TEST(Session, PlaysGameAfterGameByTheSameRulesInTheWindowAndInThePage) {
    const platform::Key ctrl_break{platform::KeyKind::CtrlBreak, "ctrl+break"};
    const GameOutcome counted{true, true};
    const GameOutcome whole_uncounted{true, false};
    const GameOutcome cut_short{false, false};
    // A game started at 0 ends its wait with Enter at 107 s, the click at 110 s starts the next,
    // and its Q comes at 220 s, which is 110 + 110. A pause shifts the rest: Escape at 112 s and
    // the key at 114 s cost two seconds, so the second game's inputs count from 112 s and Q comes
    // at 222 s. After Ctrl+Break at 30 s, the space at 32 s starts the new run, whose Q comes at
    // 142 s.
    const std::vector<Case> cases = {
        {"a person's whole games count",
         Host::Window,
         Player::Person,
         {},
         {},
         in_order({a_persons_game(0),
                   {{110 * kSecond, Click{}}},
                   a_persons_game(110 * kSecond),
                   {{220 * kSecond, key("q")}}}),
         {0},
         {counted, counted},
         true,
         {}},
        {"a day's games count as a person's do, and the title and the banner name the day",
         Host::Page,
         Player::Person,
         {},
         540,
         in_order({a_persons_game(0),
                   {{110 * kSecond, Click{}}},
                   a_persons_game(110 * kSecond),
                   {{220 * kSecond, key("q")}}}),
         {0},
         {counted, counted},
         true,
         {},
         hosts::CalendarDate{2026, 12, 21}},
        {"the simulated player's games do not",
         Host::Window,
         Player::Autoplay,
         {},
         980,
         {{107 * kSecond, key("enter")},
          {110 * kSecond, key("enter")},
          {217 * kSecond, key("enter")},
          {220 * kSecond, key("escape")}},
         {0},
         {whole_uncounted, whole_uncounted},
         true,
         {}},
        {"a script plays in the first game only, which does not count; the next one does",
         Host::Window,
         Player::Script,
         {},
         {},
         in_order({{{107 * kSecond, key("enter")}, {110 * kSecond, Click{}}},
                   a_persons_game(110 * kSecond),
                   {{220 * kSecond, Quit{0}}}}),
         {0},
         {whole_uncounted, counted},
         true,
         {}},
        {"Ctrl+Break ends the session with the program",
         Host::Window,
         Player::Person,
         {},
         {},
         {{30 * kSecond, ctrl_break}, {32 * kSecond, key("space")}},
         {0},
         {cut_short},
         true,
         {}},
        {"a run-time error ends the session with the program",
         Host::Window,
         Player::Person,
         {{"COMSPEC", "/bin/sh"}},
         {},
         {{5 * kSecond, key("space")}},
         {1},
         {cut_short},
         true,
         {}},
        {"the window closed in play ends the session",
         Host::Window,
         Player::Person,
         {},
         {},
         {{30 * kSecond, Quit{143}}},
         {143},
         {cut_short},
         true,
         {}},
        {"with --once a whole game counts and ends the session",
         Host::WindowOnce,
         Player::Person,
         {},
         {},
         a_persons_game(0),
         {0},
         {counted},
         true,
         {}},
        {"M in one game holds in the next",
         Host::Window,
         Player::Person,
         {},
         {},
         in_order({{{20 * kSecond, key("m")}, {110 * kSecond, Click{}}},
                   a_persons_game(0),
                   {{112 * kSecond, key("escape")}, {114 * kSecond, key("space")}},
                   a_persons_game(112 * kSecond),
                   {{222 * kSecond, key("q")}}}),
         {0},
         {counted, counted},
         false,
         {hosts::pause_banner(false)}},
        {"in the page Q ends the session; the fresh game after it is the player's own",
         Host::Page,
         Player::Script,
         {},
         {},
         in_order({{{107 * kSecond, key("enter")}, {110 * kSecond, key("q")}},
                   a_persons_game(110 * kSecond),
                   {{220 * kSecond, key("q")}}}),
         {0, 0},
         {whole_uncounted, counted},
         true,
         {}},
        {"in the page Ctrl+Break ends the session as Q does",
         Host::Page,
         Player::Person,
         {},
         {},
         in_order({{{30 * kSecond, ctrl_break}, {32 * kSecond, key("space")}},
                   a_persons_game(32 * kSecond),
                   {{142 * kSecond, key("q")}}}),
         {0, 0},
         {cut_short, counted},
         true,
         {}},
        {"on a touch screen the banners say what a tap does",
         Host::PageOnTouchScreen,
         Player::Person,
         {},
         {},
         in_order({{{110 * kSecond, Click{}}},
                   a_persons_game(0),
                   {{112 * kSecond, key("escape")}, {114 * kSecond, Click{}}},
                   a_persons_game(112 * kSecond),
                   {{222 * kSecond, key("q")}}}),
         {0},
         {counted, counted},
         true,
         {hosts::pause_banner(true, hosts::Pointing::Touch)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case, so the frames, titles and banners checked below come from this case
        // alone.
        FakeWorld world(c.happenings);
        FakeScores scores(c.best_before);
        FakeSettings settings;
        platform::MachineSetup setup;
        setup.disk = std::make_shared<app::DirectoryDisk>(testing::data_directory());
        setup.environment = c.environment;
        // One recipe serves all games of the case. With the clock and the seed fixed, nothing here
        // differs from one run of the test to the next.
        const app::GameRecipe recipe({
            .setup = setup,
            .plan = {.clock_hundredths = kClock,
                     .daily = c.daily,
                     .requests_per_second = services::kDefaultRequestsPerSecond,
                     .autoplay_seed =
                         c.player == Player::Autoplay ? std::optional(7) : std::nullopt},
            .time_of_day = [] { return std::int64_t{0}; },
            .script = c.player == Player::Script ? std::optional(a_recording()) : std::nullopt,
            .watch = std::nullopt,
        });
        std::ostringstream trace;
        // The first stream takes the events that are cut apart below; the recording is not
        // streamed here, since the store is handed it.
        hosts::RunLog log(&trace, nullptr);
        // Where each game's events begin in the trace, as the length of the text at the moment its
        // start is told.
        std::vector<std::size_t> game_starts;
        std::vector<bool> ended_by_a_person;  // as each whole game's end is told
        std::ostringstream out;
        std::ostringstream err;
        const hosts::Pointing pointing =
            c.host == Host::PageOnTouchScreen ? hosts::Pointing::Touch : hosts::Pointing::Mouse;
        // One world fills four places of the surroundings. The session and its callbacks use the
        // locals above by reference or pointer, so these are declared first and outlive it.
        Session session(
            {world, world, world, world, pointing}, scores, recipe, log, out, err,
            {.play_again = c.host != Host::WindowOnce,
             .limits = {},
             .game_starts = [&] { game_starts.push_back(trace.str().size()); },
             .settings = &settings,
             .local_time = minute_after_minute(),
             .game_ended = [&](const hosts::PlayedGame&, std::string_view,
                               bool by_a_person) { ended_by_a_person.push_back(by_a_person); }});
        std::vector<int> exit_codes;
        std::vector<std::size_t> last_frames;  // of each run of the session
        // The same session object runs again, as the page does it, so a second run carries on with
        // what the first left in the session, the store and the world.
        for (std::size_t run = 0; run < c.exit_codes.size(); ++run) {
            exit_codes.push_back(session.run());
            // An index into the frames of all runs so far: with 900 frames after the first run and
            // 1700 after the second, it notes 899 and 1699. Each run has to show at least one
            // frame.
            last_frames.push_back(world.frames.size() - 1);
        }
        EXPECT_EQ(exit_codes, c.exit_codes);
        // The game's pointer is left out only of the last screen of a session that the player
        // quit, and on a touch screen under a banner, where no finger points; every game that
        // follows shows the machine's again.
        for (std::size_t i = 0; i < world.frames.size(); ++i) {
            if (world.frames[i].pointer.whose == hosts::ShownPointer::Whose::Nobody &&
                !(pointing == hosts::Pointing::Touch && world.frames[i].banner.shown())) {
                // A frame without a pointer has to be the last of some run; a game begun
                // afterwards that still hid it would fail here with the frame's number and time.
                EXPECT_NE(std::find(last_frames.begin(), last_frames.end(), i), last_frames.end())
                    << "frame " << i << " at " << world.frames[i].at << " shows no pointer";
            }
        }
        EXPECT_EQ(session.running(), nullptr);

        // Each game's own part of the trace, its score and whether it ran to its own end.
        const std::string all = trace.str();
        // ASSERT, because the loop below uses one index for both lists.
        ASSERT_EQ(game_starts.size(), c.games.size());
        EXPECT_EQ(world.new_machines, static_cast<int>(c.games.size()))
            << "the display is told of each game's fresh machine";
        // From here the test keeps its own count by the store's rules, starting where the store
        // did and adding games in the order of play, so the banner expected after a game knows
        // that game and those before it but none later.
        std::optional<int> best = c.best_before;
        hosts::BestGames best_games;
        std::vector<int> offers;
        std::vector<bool> whole_by_a_person;
        std::vector<hosts::Banner> end_banners;
        for (std::size_t i = 0; i < c.games.size(); ++i) {
            // A game's events reach to the start of the next, and those of the last game to the
            // end of the trace: with starts 0 and 5000 and a length of 9000, the parts are 0 to
            // 5000 and 5000 to 9000.
            const std::size_t end = i + 1 < game_starts.size() ? game_starts[i + 1] : all.size();
            const auto events =
                testing::parse_trace(all.substr(game_starts[i], end - game_starts[i]));
            int score = 0;
            bool scripted_key = false;
            for (const auto& event : events) {
                // Each score event replaces the one before, so the last is the final score; a game
                // without such an event stays at 0.
                if (event.ev == "score") {
                    score = static_cast<int>(event.number("value"));
                }
                // The name is looked up for key events alone, as at() throws where an event has no
                // such field.
                scripted_key =
                    scripted_key || (event.ev == "key" && event.fields.at("name") == "a");
            }
            ASSERT_FALSE(events.empty()) << "game " << i;
            // Holds for games cut short as well: Ctrl+Break, an error or a closed window still
            // leaves a finished trace.
            EXPECT_EQ(events.back().ev, "exit") << "game " << i;
            // No person's happenings contain the key "a", so its presence shows that the script
            // was at work, and its absence in later games that the script was not played again.
            EXPECT_EQ(scripted_key, i == 0 && c.player == Player::Script) << "game " << i;
            std::optional<std::size_t> place;
            if (c.games[i].counted) {
                // Shows that the sweep really hit something; with scores of 0 the comparisons of
                // offers and replays would prove little.
                EXPECT_GT(score, 0) << "game " << i;
                offers.push_back(score);
                best = std::max(score, best.value_or(score));
                const hosts::DateAndTime played{{2026, 12, 21}, 14, static_cast<int>(i)};
                // `place` stays empty for a game that does not count, and the end banner is then
                // built without one.
                place = best_games.add({score, played, c.daily.has_value()}).place;
            }
            if (c.games[i].whole) {
                // Counted serves as "by a person" here, because in these cases a game that came to
                // its end counts exactly when a person played it.
                whole_by_a_person.push_back(c.games[i].counted);
            }
            // With --once the session is over together with the game, so no end banner is
            // expected. Otherwise `best` already includes this game: with 980 before, an uncounted
            // game still shows 980.
            if (c.games[i].whole && c.host != Host::WindowOnce) {
                end_banners.push_back(hosts::end_banner(score, best, pointing, c.daily.has_value(),
                                                        best_games, place));
            }
        }
        EXPECT_EQ(scores.offers, offers);
        // The end of each whole game is told, and whether it was a person's: those that count.
        EXPECT_EQ(ended_by_a_person, whole_by_a_person);
        // Each game that counts comes with its recording, which plays it back to its score.
        ASSERT_EQ(scores.recordings.size(), offers.size());
        // The recording has to stand on its own: it is parsed from its text and played on the same
        // setup without the world or the session, and must reach the same score.
        for (std::size_t i = 0; i < offers.size(); ++i) {
            const auto script = hosts::parse_script(scores.recordings[i]);
            // The text is shown on failure, and the std::get calls below need this alternative.
            ASSERT_TRUE(std::holds_alternative<hosts::Script>(script)) << scores.recordings[i];
            EXPECT_TRUE(std::get<hosts::Script>(script).header.played.has_value());
            const replay::Result replayed = replay::play(setup, std::get<hosts::Script>(script),
                                                         services::kDefaultRequestsPerSecond);
            EXPECT_EQ(replayed.score, offers[i]);
        }
        std::vector<hosts::Banner> shown_end_banners;
        std::vector<hosts::Banner> shown_pause_banners;
        // Banners are told apart by their opening words, and those that begin otherwise are passed
        // over.
        for (const hosts::Banner& banner : world.presented_banners) {
            if (starts_with(banner, "Your score")) {
                shown_end_banners.push_back(banner);
            } else if (starts_with(banner, "Paused")) {
                shown_pause_banners.push_back(banner);
            }
        }
        // Whole lists are compared, so a banner shown once too often or in the wrong order fails
        // as one left out does.
        EXPECT_EQ(shown_end_banners, end_banners);
        EXPECT_EQ(shown_pause_banners, c.pause_banners);
        EXPECT_EQ(world.sound_on(), c.sound_on_at_end);
        // M is kept at once, with the other settings as they were kept.
        std::vector<PlayerSettings> keeps;
        // Without a press of M nothing may be written to the settings, so the expected list stays
        // empty.
        if (!c.sound_on_at_end) {
            PlayerSettings muted = FakeSettings::kEarlier;
            muted.sound_on = false;
            keeps.push_back(muted);
        }
        EXPECT_EQ(settings.keeps, keeps);
        // The title shows the best from the start on, and each better one at once.
        ASSERT_FALSE(world.titles.empty());
        EXPECT_EQ(world.titles.front(), title_text(c.best_before, c.daily));
        EXPECT_EQ(world.titles.back(), title_text(best, c.daily));
    }
}

// The recording plays first and its wait ends with Enter at 107 s; the click at 110 s then starts
// the player's own game, so the two kinds of game can be compared within one session.
TEST(Session, AReplayIsWatchedWithWhoseGameAndItsScoreAndNeverCounts) {
    FakeWorld world(in_order({{{107 * kSecond, key("enter")}, {110 * kSecond, Click{}}},
                              a_persons_game(110 * kSecond),
                              {{220 * kSecond, key("q")}}}));
    FakeScores scores(std::nullopt);
    platform::MachineSetup setup;
    setup.disk = std::make_shared<app::DirectoryDisk>(testing::data_directory());
    hosts::Script recording = a_recording();
    // Set by hand, since a_recording() leaves the header empty; the note's first line is built
    // from this date and time.
    recording.header.played = hosts::DateAndTime{{2026, 12, 21}, 9, 30};
    const app::GameRecipe recipe({
        .setup = setup,
        .plan = {.clock_hundredths = std::nullopt,
                 .daily = std::nullopt,
                 .requests_per_second = services::kDefaultRequestsPerSecond,
                 .autoplay_seed = std::nullopt},
        .time_of_day = [] { return kClock; },
        .script = recording,
        .watch = hosts::ReplaySource{hosts::ReplaySource::Kind::Kept, ""},
    });
    // The recipe has the replay with its score before any session runs, which is how the note can
    // tell the end score while the game is still going on.
    ASSERT_TRUE(recipe.replay());
    const Replay replay = *recipe.replay();
    EXPECT_GT(replay.score, 0);
    EXPECT_EQ(replay.header, recording.header);
    hosts::RunLog log(nullptr, nullptr);
    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::pair<int, bool>> ended;  // the score and whether a person played
    Session session(
        {world, world, world, world}, scores, recipe, log, out, err,
        {.play_again = true,
         .limits = {},
         .game_starts = {},
         .settings = nullptr,
         .local_time = minute_after_minute(),
         .game_ended = [&](const hosts::PlayedGame& game, std::string_view, bool by_a_person) {
             ended.emplace_back(game.score, by_a_person);
         }});
    EXPECT_EQ(session.run(), 0);
    // The text up to the first line break is the replay's score, as the replay is the first game
    // played. The player's own game comes after it.
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "score " + std::to_string(replay.score));

    const hosts::Banner note = hosts::replay_note(replay.source, recording.header, replay.score);
    EXPECT_EQ(note.lines.front(), "Replay of your game of 21 December 2026, 09:30 - it ends with " +
                                      std::to_string(replay.score));
    // Nothing pauses the replay, so the first frame with a banner is the one at its end.
    const auto end_of_replay = std::find_if(world.frames.begin(), world.frames.end(),
                                            [](const auto& frame) { return frame.banner.shown(); });
    // Must hold before the iterator is read below.
    ASSERT_NE(end_of_replay, world.frames.end());
    EXPECT_EQ(end_of_replay->banner,
              hosts::replay_end_banner(replay.source, recording.header, replay.score));
    // The note stands over the whole replay, and over nothing after it.
    for (auto frame = world.frames.begin(); frame != world.frames.end(); ++frame) {
        // Frames before the first banner carry the note; that frame and all later ones, the
        // player's own game included, must carry an empty one.
        EXPECT_EQ(frame->note, frame < end_of_replay ? note : hosts::Banner{}) << frame->at;
    }
    // Only the player's own game after it counts.
    ASSERT_EQ(scores.offers.size(), 1u);
    // The end of the replay is not told at all. A plain script in the case table differs: its end
    // is told, with false for a person.
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended.front(), std::make_pair(scores.offers.front(), true));
}

// A game's recording says what moved the pointer: a mouse, or a finger once any touch moved it
// (taps are the touch screen's), in the recording kept and in the stream written as it went.
TEST(Session, TheRecordingSaysTouchOnceAFingerMovedThePointer) {
    // The first game by mouse alone; the second by mouse, then one touch in the middle of play.
    std::vector<Happening> second = a_persons_game(110 * kSecond);
    // Of 1801 happenings this is number 900, counted from 0: a move about 162 s into the session,
    // well inside the second sweep. The last happening is the Enter, for which the std::get below
    // would throw.
    const auto middle = second.begin() + static_cast<std::ptrdiff_t>(second.size() / 2);
    *middle = {middle->at, Touch{std::get<platform::PointerPosition>(middle->what)}};
    // Whatever a finger does after the game is over is no move of its pointer.
    FakeWorld world(in_order({a_persons_game(0),
                              {{108 * kSecond, Touch{{10, 10}}}, {110 * kSecond, Click{}}},
                              second,
                              {{220 * kSecond, key("q")}}}));
    FakeScores scores(std::nullopt);
    platform::MachineSetup setup;
    setup.disk = std::make_shared<app::DirectoryDisk>(testing::data_directory());
    const app::GameRecipe recipe({
        .setup = setup,
        .plan = {.clock_hundredths = kClock,
                 .daily = std::nullopt,
                 .requests_per_second = services::kDefaultRequestsPerSecond,
                 .autoplay_seed = std::nullopt},
        .time_of_day = [] { return std::int64_t{0}; },
        .script = std::nullopt,
        .watch = std::nullopt,
    });
    std::stringstream stream;
    // The other way round from the tests above: no trace of events, but the recording is written
    // to the stream while the game runs.
    hosts::RunLog log(nullptr, &stream);
    std::ostringstream out;
    std::ostringstream err;
    // Each entry is the stream's whole text so far, not just the part added since the entry
    // before.
    std::vector<std::string> streamed;  // the stream's text of each game, at its end
    Session session({world, world, world, world}, scores, recipe, log, out, err,
                    {.play_again = true,
                     .limits = {},
                     .game_starts = [&] { streamed.push_back(stream.str()); },
                     .settings = nullptr,
                     .local_time = minute_after_minute(),
                     .game_ended = {}});
    EXPECT_EQ(session.run(), 0);
    // Closes the second game, which no further start follows. Two starts and this one make the
    // three entries checked below.
    streamed.push_back(stream.str());
    ASSERT_EQ(scores.recordings.size(), 2u);
    ASSERT_EQ(streamed.size(), 3u);
    // The first game is all that was there when the second started. The second is what the final
    // text has beyond that: with lengths of 4000 and 9000, the characters from 4000 on.
    const std::string games[] = {streamed[1], streamed[2].substr(streamed[1].size())};
    // The first game stays a mouse's although a finger touches the screen at 108 s, because its
    // wait had ended at 107 s. The second opens with mouse moves, so one touch midway must settle
    // the kind for the whole game.
    const hosts::PointerKind kinds[] = {hosts::PointerKind::Mouse, hosts::PointerKind::Touch};
    for (std::size_t i = 0; i < 2; ++i) {
        // The streamed text and the one handed to the store must agree to the last character, the
        // kind of pointer included.
        EXPECT_EQ(games[i], scores.recordings[i]) << "game " << i;
        const auto script = hosts::parse_script(scores.recordings[i]);
        ASSERT_TRUE(std::holds_alternative<hosts::Script>(script)) << scores.recordings[i];
        EXPECT_EQ(std::get<hosts::Script>(script).header.pointer, kinds[i]) << "game " << i;
        EXPECT_EQ(replay::play(setup, std::get<hosts::Script>(script),
                               services::kDefaultRequestsPerSecond)
                      .score,
                  scores.offers[i]);
    }
}

// The day and the best are added independently, so all four combinations are tried.
TEST(Session, TheTitleNamesTheGameAndTheBestOnceThereIsOne) {
    EXPECT_EQ(title_text(std::nullopt), "Zapt the Plim");
    EXPECT_EQ(title_text(980), "Zapt the Plim, best 980");
    const hosts::CalendarDate day{2026, 12, 21};
    EXPECT_EQ(title_text(std::nullopt, day), "Zapt the Plim, 21 December 2026");
    EXPECT_EQ(title_text(540, day), "Zapt the Plim, 21 December 2026, best 540");
}

TEST(Session, TheRecipesHeaderNamesTheDaysGameAndASpeedOtherThanTheDefault) {
    const hosts::CalendarDate day{2026, 12, 21};
    // Varies the day and the speed alone; with the rest fixed, a difference between two headers
    // can come from nothing else.
    const auto header_of = [](std::optional<hosts::CalendarDate> daily, std::int64_t speed) {
        return app::GameRecipe({.setup = {},
                                .plan = {.clock_hundredths = kClock,
                                         .daily = daily,
                                         .requests_per_second = speed,
                                         .autoplay_seed = std::nullopt},
                                .time_of_day = [] { return std::int64_t{0}; },
                                .script = std::nullopt,
                                .watch = std::nullopt})
            .header();
    };
    const std::int64_t normal = services::kDefaultRequestsPerSecond;
    // The default speed is left out of the header rather than written as a number, and the
    // recipe's clock does not appear in it either, so an ordinary game has an empty header.
    EXPECT_EQ(header_of(std::nullopt, normal), hosts::RecordingHeader{});
    EXPECT_EQ(header_of(day, normal), (hosts::RecordingHeader{.daily = day,
                                                              .requests_per_second = std::nullopt,
                                                              .played = std::nullopt,
                                                              .player = std::nullopt,
                                                              .wall_speed = std::nullopt,
                                                              .pointer = std::nullopt}));
    // Any field filled beyond the speed would break the equality, since the whole header is
    // compared.
    EXPECT_EQ(header_of(std::nullopt, 2500), (hosts::RecordingHeader{.daily = std::nullopt,
                                                                     .requests_per_second = 2500,
                                                                     .played = std::nullopt,
                                                                     .player = std::nullopt,
                                                                     .wall_speed = std::nullopt,
                                                                     .pointer = std::nullopt}));
    EXPECT_EQ(header_of(day, 2500), (hosts::RecordingHeader{.daily = day,
                                                            .requests_per_second = 2500,
                                                            .played = std::nullopt,
                                                            .player = std::nullopt,
                                                            .wall_speed = std::nullopt,
                                                            .pointer = std::nullopt}));
}

}  // namespace
}  // namespace plim::realtime
