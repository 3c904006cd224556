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
      frames_(surroundings.display) {}

int Session::run() {
    // A day's game keeps the day's best in its store, and its title and banners name it.
    const auto daily = games_.header().daily;
    surroundings_.display.show_title(title_text(scores_.best(), daily));
    for (;;) {
        const bool with_script = games_started_ == 0 && games_.has_script();
        const bool by_a_person = !with_script && !games_.autoplays();
        ++games_started_;
        if (settings_.game_starts) {
            settings_.game_starts();
        }
        // A quit left the last screen without the game's pointer; a new game shows the machine's.
        surroundings_.display.show_pointer(hosts::machines_pointer());
        const std::unique_ptr<Game> game = games_.make(with_script);
        surroundings_.display.new_machine();
        PacedHost host(surroundings_, frames_, game->take_input(), log_, out_, err_,
                       settings_.limits, settings_.settings);
        running_ = &game->machine();
        const ProgramRun ran = game->run(host);
        running_ = nullptr;
        const int score = host.score();
        out_ << "score " << score << std::endl;
        // Ctrl+Break and an error end the session as a quit does: the PC has already said that
        // its program ended, and its last screen says how; an end banner would give the score of
        // a game that was not played to its end.
        if (!ran.own_end) {
            return ran.exit_code;
        }
        if (by_a_person) {
            scores_.offer(score);
            surroundings_.display.show_title(title_text(scores_.best(), daily));
        }
        if (!settings_.play_again) {
            return ran.exit_code;
        }
        const auto quit = host.wait_after_end(
            game->machine(),
            hosts::end_banner(score, scores_.best(), surroundings_.pointing, daily.has_value()));
        if (quit) {
            return *quit;
        }
    }
}

}  // namespace plim::realtime
