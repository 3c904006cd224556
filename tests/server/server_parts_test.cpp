// The score server's parts that need no socket: JSON strings, open days, the rate limit,
// the command line, the day taken as today, the rule that finds a copy and the SQLite store.

#include <gtest/gtest.h>

#include "server/copy_rule.h"
#include "server/game_check.h"
#include "server/json_text.h"
#include "server/rate_limit.h"
#include "server/server_clock.h"
#include "server/server_options.h"
#include "server/sqlite_store.h"

namespace plim::server {
namespace {

// The bound is inclusive and counts distinct touches: 9 of 10 and 90 of 100 reach nine tenths, 8
// of 10 and 89 of 100 do not. Below ten touches the answer is none whatever matched, as the row
// with 9 of 9 shows.
TEST(CopyRule, NineInTenTouchesOfOneStoredGameOfAtLeastTenMakeACopy) {
    // The matches of touches 0 .. count-1 with the stored game `stored`.
    const auto matching = [](std::int64_t stored, std::size_t count, std::size_t first = 0) {
        std::vector<TouchMatch> matches;
        // Starting at `first` lets two lists cover different touches of the new game: matching(3,
        // 5) gives touches 0 to 4 and matching(4, 5, 5) gives 5 to 9, so all ten match something
        // while neither stored game has more than half.
        for (std::size_t touch = first; touch < first + count; ++touch) {
            matches.push_back({touch, stored});
        }
        return matches;
    };
    const auto joined = [](std::vector<TouchMatch> a, const std::vector<TouchMatch>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        std::vector<TouchMatch> matches;
        std::size_t touches;
        std::optional<std::int64_t> copied;
    };
    // The repeated row holds nine matches, touches 0 to 7 and then 0 again, which are eight
    // distinct touches and so stay under nine. With 20 touches the bound is 18, so 19 and 20 both
    // pass and the larger wins; on a tie the smaller id wins, though the row lists id 4 before id
    // 3.
    const std::vector<Case> cases = {
        {"every touch of ten", matching(7, 10), 10, 7},
        {"nine of ten", matching(7, 9), 10, 7},
        {"eight of ten", matching(7, 8), 10, std::nullopt},
        {"every touch of nine: too few to tell", matching(7, 9), 9, std::nullopt},
        {"90 of 100", matching(7, 90), 100, 7},
        {"89 of 100", matching(7, 89), 100, std::nullopt},
        {"one touch matched twice counts once", joined(matching(7, 8), matching(7, 1)), 10,
         std::nullopt},
        {"half of one game and half of another", joined(matching(3, 5), matching(4, 5, 5)), 10,
         std::nullopt},
        {"of two, the one matching more", joined(matching(3, 19), matching(4, 20)), 20, 4},
        {"of two matching alike, the earlier", joined(matching(4, 20), matching(3, 20)), 20, 3},
        {"no match", {}, 50, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(copied_game(c.matches, c.touches), c.copied) << c.what;
    }
}

// All rows share one store, so each expected rank depends on the games accepted before it; a row
// moved or added changes the numbers after it.
TEST(SqliteStore, KeepsBytesRanksInOrderAndRefusesACopyOfTheDaysGamesOnly) {
    // SQLite's name for a database held in memory, which starts empty and is gone with its
    // connection, so no run sees the games of another.
    SqliteStore store(":memory:");
    const hosts::CalendarDate day{2027, 1, 5};
    // Ten touches a game: game `shift` ms later than the first game, one hole over if `hole`.
    const auto touches = [](std::int64_t shift_ms, int hole) {
        std::vector<Touch> list;
        // Touches lie 900 ms apart, from 7 s to 15.1 s, so a shift of a few ms keeps each one near
        // its own counterpart and far from the neighbours. The product is taken in 64 bits because
        // 9 * 900'000'000 does not fit in 32.
        for (int i = 0; i < 10; ++i) {
            list.push_back({(i + hole) % 12,
                            7'000'000'000 + std::int64_t{i} * 900'000'000 + shift_ms * 1'000'000});
        }
        return list;
    };
    const auto add = [&](const hosts::CalendarDate& date, int score, std::vector<Touch> list,
                         std::string recording = "a game") {
        return store.add({.date = date,
                          .name = "Ann",
                          .score = score,
                          .recording = std::move(recording),
                          .touches = std::move(list),
                          .submitted = "2027-01-05T10:00:00Z"});
    };
    using namespace std::string_literals;
    // The s suffix takes the literal's full length; built from a plain char pointer, the string
    // would end at the NUL after "clock".
    const std::string bytes = "clock\0\xFF\xC0\xAF\n"s;
    // std::get throws if the store refuses the game, so the test stops here rather than compare
    // the rows with a game that was not stored.
    const auto first = std::get<StoredGame>(add(day, 300, touches(0, 0), bytes));
    EXPECT_EQ(first.rank, 1);
    EXPECT_EQ(store.recording(first.id), bytes) << "every byte kept, a NUL and non-UTF-8 too";
    struct Case {
        const char* what;
        hosts::CalendarDate date;
        int score;
        std::vector<Touch> touches;
        std::optional<int> rank;  // none: refused as a copy of the first
    };
    // The day's scores grow row by row: 300, then 300 at 6 ms as second, then 400 as first, then
    // 300 at 30 ms as fourth. The 500 of the first row must leave nothing behind, or each later
    // rank of that day would be one too low. The tolerance in time lies between 4 and 6 ms.
    const std::vector<Case> cases = {
        {"the same touches, another score", day, 500, touches(0, 0), std::nullopt},
        {"4 ms later", day, 300, touches(4, 0), std::nullopt},
        {"6 ms later", day, 300, touches(6, 0), 2},
        {"on other holes", day, 400, touches(0, 1), 1},
        {"the same touches on another day", {2027, 1, 6}, 300, touches(0, 0), 1},
        {"an equal score after the earlier", day, 300, touches(30, 0), 4},
    };
    for (const auto& c : cases) {
        const auto added = add(c.date, c.score, c.touches);
        if (!c.rank) {
            // ASSERT rather than EXPECT, since the std::get below would throw on the other
            // alternative.
            ASSERT_TRUE(std::holds_alternative<CopiedGame>(added)) << c.what;
            EXPECT_EQ(std::get<CopiedGame>(added).of, first.id) << c.what;
        } else {
            ASSERT_TRUE(std::holds_alternative<StoredGame>(added)) << c.what;
            EXPECT_EQ(std::get<StoredGame>(added).rank, *c.rank) << c.what;
        }
    }
    std::vector<std::pair<int, int>> board;
    for (const BoardEntry& entry : store.board(day, 100)) {
        board.emplace_back(entry.rank, entry.score);
    }
    // Four games are left for the day: the two refused ones and the game of 6 January are not on
    // its board.
    EXPECT_EQ(board, (std::vector<std::pair<int, int>>{{1, 400}, {2, 300}, {3, 300}, {4, 300}}));
}

TEST(JsonString, EscapesQuotesControlsAndMarkupAndReplacesBrokenUtf8) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\nend\x01", "\"line\\u000aend\\u0001\""},
        {"<script>&", "\"\\u003cscript\\u003e\\u0026\""},
        {"Zoë 漢", "\"Zoë 漢\""},
        {"\xFF\xC3", "\"\\ufffd\\ufffd\""},
    };
    for (const auto& [text, json] : cases) {
        EXPECT_EQ(json_string(text), json) << text;
    }
}

TEST(OpenDays, AreTheServersDateTheDayBeforeAndTheDayAfter) {
    // The last day of a year makes the day after cross month and year at once, which a comparison
    // of day fields alone would get wrong.
    const hosts::CalendarDate today{2026, 12, 31};
    const std::int64_t day = hosts::day_number(today);
    EXPECT_TRUE(day_is_open({2026, 12, 30}, day));
    EXPECT_TRUE(day_is_open(today, day));
    EXPECT_TRUE(day_is_open({2027, 1, 1}, day));
    EXPECT_FALSE(day_is_open({2026, 12, 29}, day));
    EXPECT_FALSE(day_is_open({2027, 1, 2}, day));
}

TEST(RateLimit, CountsEachAddressOverTheLastMinute) {
    RateLimit limit(2);
    // Times are passed in, so a minute goes by without waiting.
    const RateLimit::Clock::time_point t0{};
    EXPECT_TRUE(limit.allow("a", t0));
    EXPECT_TRUE(limit.allow("a", t0 + std::chrono::seconds(10)));
    EXPECT_FALSE(limit.allow("a", t0 + std::chrono::seconds(20)));
    EXPECT_TRUE(limit.allow("b", t0 + std::chrono::seconds(20)));
    // At 61 s the request of 0 s has left the minute and the one of 10 s remains, so there is room
    // for one more. The refused request of 20 s must not count, or this one would be refused too.
    EXPECT_TRUE(limit.allow("a", t0 + std::chrono::seconds(61)));
    // The requests of 10 s and 61 s fill the limit of two again.
    EXPECT_FALSE(limit.allow("a", t0 + std::chrono::seconds(62)));
}

TEST(RateLimit, ZeroIsNoLimit) {
    RateLimit limit(0);
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(limit.allow("a"));
    }
}

TEST(ServerOptions, TodayIsTheUtcDateUnlessADayIsGiven) {
    const std::vector<std::string> needed = {"--listen", "127.0.0.1:0", "--site",
                                             "site",     "--database",  "sqlite:games.db"};
    struct Case {
        std::vector<std::string> more;
        std::optional<hosts::CalendarDate> today;
        const char* error;  // nothing: parsed
    };
    // 2028 is a leap year and 2027 is not, so 29 February tells a real calendar check from a check
    // of the shape alone. A missing value has a message of its own, apart from that of a bad date.
    const Case cases[] = {
        {{}, std::nullopt, nullptr},
        {{"--today", "2028-02-29"}, hosts::CalendarDate{2028, 2, 29}, nullptr},
        {{"--today", "2026-12-31", "--max-per-minute", "0"},
         hosts::CalendarDate{2026, 12, 31},
         nullptr},
        {{"--today", "2027-02-29"},
         std::nullopt,
         "--today takes a date YYYY-MM-DD, not '2027-02-29'"},
        {{"--today", "today"}, std::nullopt, "--today takes a date YYYY-MM-DD, not 'today'"},
        {{"--today", "2027-1-1"}, std::nullopt, "--today takes a date YYYY-MM-DD, not '2027-1-1'"},
        {{"--today"}, std::nullopt, "unknown option or missing value: --today"},
    };
    for (const auto& c : cases) {
        auto arguments = needed;
        arguments.insert(arguments.end(), c.more.begin(), c.more.end());
        const auto parsed = parse_server_options(arguments);
        // back() needs a non-empty list, so the row without extra arguments gets a fixed label.
        const std::string what = c.more.empty() ? "no --today" : c.more.back();
        if (c.error) {
            ASSERT_TRUE(std::holds_alternative<ServerUsageError>(parsed)) << what;
            EXPECT_EQ(std::get<ServerUsageError>(parsed).message, c.error);
        } else {
            ASSERT_TRUE(std::holds_alternative<ServerOptions>(parsed)) << what;
            EXPECT_EQ(std::get<ServerOptions>(parsed).today, c.today) << what;
        }
    }
    EXPECT_NE(server_usage_text().find("--today YYYY-MM-DD"), std::string::npos);
}

TEST(ServerClock, AGivenDayKeepsTheSystemsTimeOfDay) {
    using namespace std::chrono;
    for (const hosts::CalendarDate day :
         {hosts::CalendarDate{2026, 12, 31}, {2027, 1, 1}, {2028, 2, 29}, {1999, 12, 31}}) {
        const auto before = system_clock::now();
        const auto given = server_clock(day)();
        const auto after = system_clock::now();
        EXPECT_EQ(floor<days>(given).time_since_epoch().count(), hosts::day_number(day));
        // The time of day lies between the system's before and after, or the day turned meanwhile.
        const auto time_of_day = given - floor<days>(given);
        // With before at 23:59:59.9 and after at 00:00:00.1 the bounds would be the wrong way
        // round, so a turn of the day between the two readings is accepted.
        const bool turned = floor<days>(before) != floor<days>(after);
        EXPECT_TRUE(turned || (time_of_day >= before - floor<days>(before) &&
                               time_of_day <= after - floor<days>(after)))
            << hosts::date_text(day);
    }
    const auto before = system_clock::now();
    const auto now = server_clock(std::nullopt)();
    EXPECT_TRUE(now >= before && now <= system_clock::now());
}

}  // namespace
}  // namespace plim::server
