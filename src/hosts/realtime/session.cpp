#include "hosts/realtime/session.h"

#include "hosts/common/banner.h"
#include "hosts/common/shown_pointer.h"
#include "hosts/realtime/title.h"

namespace plim::realtime {

Session::Session(Surroundings surroundings, ScoreStore& scores, const GameMaker& games,
                 hosts::RunLog& log, std::ostream& out, std::ostream& err, SessionSettings settings)
    : surroundings_(surroundings),
      scores_(scores),
      games_(games),
      log_(log),
      out_(out),
      err_(err),
      settings_(std::move(settings)),
      frames_(surroundings.display, surroundings.clock) {}

int Session::run() {
    // A day's game keeps the day's best in its store, and its title and banners name it.
    const auto daily = games_.header().daily;
    surroundings_.display.show_title(title_text(scores_.best(), daily));
    for (;;) {
        const bool with_script = games_started_ == 0 && games_.has_script();
        const bool by_a_person = !with_script && !games_.autoplays();
        const std::optional<Replay> replay = with_script ? games_.replay() : std::nullopt;
        ++games_started_;
        if (settings_.game_starts) {
            settings_.game_starts();
        }
        // A quit left the last screen without the game's pointer; a new game shows the machine's.
        surroundings_.display.show_pointer(hosts::machines_pointer());
        hosts::RecordingHeader header = games_.header();
        if (settings_.local_time) {
            header.played = settings_.local_time();
        }
        if (const std::int64_t speed = surroundings_.clock.speed(); speed != 1) {
            header.wall_speed = speed;
        }
        // A mouse until a finger moves the pointer (RunLog::pointer_touched).
        header.pointer = hosts::PointerKind::Mouse;
        const hosts::PlayedGame played{0, header.played.value_or(hosts::DateAndTime{}),
                                       header.daily.has_value()};
        log_.begin_game(std::move(header));
        const std::unique_ptr<Game> game = games_.make(with_script);
        surroundings_.display.new_machine();
        PacedHost host(surroundings_, frames_, game->take_input(), log_, out_, err_,
                       settings_.limits, settings_.settings);
        if (replay) {
            host.show_standing_note(
                hosts::replay_note(replay->source, replay->header, replay->score));
        }
        running_ = &game->machine();
        const ProgramRun ran = game->run(host);
        running_ = nullptr;
        if (replay) {
            host.show_standing_note({});
        }
        const int score = host.score();
        out_ << "score " << score << std::endl;
        // Ctrl+Break and an error end the session as a quit does: the PC has already said that
        // its program ended, and its last screen says how; an end banner would give the score of
        // a game that was not played to its end.
        if (!ran.own_end) {
            return ran.exit_code;
        }
        const hosts::PlayedGame ended{score, played.played, played.daily};
        std::optional<std::size_t> place;
        if (by_a_person) {
            place = scores_.offer(ended, log_.game_recording());
            surroundings_.display.show_title(title_text(scores_.best(), daily));
        }
        if (!replay && settings_.game_ended) {
            settings_.game_ended(ended, log_.game_recording(), by_a_person);
        }
        if (!settings_.play_again) {
            return ran.exit_code;
        }
        const hosts::Banner banner =
            replay ? hosts::replay_end_banner(replay->source, replay->header, score,
                                              surroundings_.pointing)
                   : hosts::end_banner(score, scores_.best(), surroundings_.pointing,
                                       daily.has_value(), scores_.best_games(), place);
        const auto quit = host.wait_after_end(game->machine(), banner);
        if (quit) {
            return *quit;
        }
    }
}

}  // namespace plim::realtime
