// The game in a web page: the page starts the program with its address's parameters once the
// player has clicked (or at once with start=now), after it fetched the pictures and any
// recording. Game follows game until the page is closed; each starts at emulated time 0 with a
// trace of its own.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/data_directory.h"
#include "app/exit_codes.h"
#include "app/game_recipe.h"
#include "app/run_plan.h"
#include "hosts/common/player_name.h"
#include "hosts/common/run_log.h"
#include "hosts/common/script.h"
#include "hosts/realtime/kept_scores.h"
#include "hosts/realtime/title.h"
#include "hosts/web/line_stream.h"
#include "hosts/web/page_calls.h"
#include "hosts/web/page_disk.h"
#include "hosts/web/page_host.h"
#include "hosts/web/page_local_time.h"
#include "hosts/web/page_parameters.h"
#include "hosts/web/page_picture.h"
#include "hosts/web/page_storage.h"
#include "hosts/web/page_stores.h"

namespace {

using namespace plim;

// The recording the page fetched, if any, or the reason it cannot be played.
std::variant<std::optional<hosts::Script>, std::string> page_script() {
    const int size = plim_page_script_size();
    if (size < 0) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    plim_page_script_copy(text.data());
    auto parsed = hosts::parse_script(text);
    if (const auto* error = std::get_if<hosts::ScriptError>(&parsed)) {
        return "script: " + error->message();
    }
    return std::optional(std::get<hosts::Script>(std::move(parsed)));
}

int fail(const std::string& message) {
    plim_page_message(message.c_str());
    return app::kUsageExit;
}

}  // namespace

// The title card's picture, which the page's worker draws before the first game: the board.
extern "C" int plim_draw_title_board() {
    return web::draw_picture(app::kBoardPictureName) ? 1 : 0;
}

// The tab's title on the title card, as the session shows it once a game starts: the game's name
// with the best kept, of the day that the address's `daily` asks for ("" for today's), or of the
// ordinary games for none (null, or a day the calendar lacks, which the start refuses).
extern "C" void plim_show_title(const char* daily) {
    const std::optional<hosts::CalendarDate> day =
        !daily           ? std::nullopt
        : *daily == '\0' ? std::optional(web::page_local_moment().minute.date)
                         : hosts::parse_date(daily);
    web::PageScoreShelf shelf(web::best_score_key(day));
    const std::string title = realtime::title_text(realtime::KeptScores(shelf).best(), day);
    plim_page_title(title.data(), static_cast<int>(title.size()));
}

// The page asks whether the name in its board's field (`length` bytes of UTF-8 at `text`) is one
// before it sends a game, by the server's own rule: 1 with the trimmed name written to `answer`
// (at most `capacity` bytes with the terminating zero), else 0 with the reason why not.
extern "C" int plim_check_name(const char* text, int length, char* answer, int capacity) {
    const auto checked =
        hosts::player_name(std::string_view(text, static_cast<std::size_t>(length)));
    const auto* name = std::get_if<std::string>(&checked);
    const std::string& said = name ? *name : std::get<hosts::NameRefusal>(checked).reason;
    const std::size_t written = std::min(said.size(), static_cast<std::size_t>(capacity - 1));
    said.copy(answer, written);
    answer[written] = '\0';
    return name ? 1 : 0;
}

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto parameters = web::parse_page_parameters(arguments);
    if (const auto* error = std::get_if<std::string>(&parameters)) {
        return fail(*error);
    }
    auto script = page_script();
    if (const auto* error = std::get_if<std::string>(&script)) {
        return fail(*error);
    }
    const auto& given = std::get<web::PageParameters>(parameters);
    auto& recording = std::get<std::optional<hosts::Script>>(script);
    if (given.watch && !recording) {
        return fail("watch= names a replay, and none came");
    }
    const auto plan = app::plan_run(given.run, recording.value_or(hosts::Script{}), "the recording",
                                    web::page_local_moment().minute.date, web::kPageWords);
    if (const auto* error = std::get_if<std::string>(&plan)) {
        return fail(*error);
    }
    platform::MachineSetup setup;
    setup.disk = std::make_shared<web::PageDisk>();
    const app::GameRecipe recipe({
        .setup = std::move(setup),
        .plan = std::get<app::RunPlan>(plan),
        .time_of_day = [] { return web::page_local_moment().hundredths_of_day; },
        .script = std::move(recording),
        .watch = given.watch,
    });
    web::LineStream trace(
        [](std::string_view line) { plim_page_trace(line.data(), static_cast<int>(line.size())); });
    hosts::RunLog log(&trace, nullptr, recipe.header());
    web::run_in_page(recipe, log, given.wall_speed);
}
