#pragma once
// The session of every real-time host: game after game on the same display and sound, each on a
// fresh machine with its own pacing, the wait for the player's choice after a whole game, and
// the best score of the games a person played. The rules, the same for the window and the page:
// - a script (a recording) plays in the first game only; every game after it is the player's;
// - only a whole game that a person played counts towards the best score: not one the simulated
//   player played, not a script played back, not one cut short by Ctrl+Break, an error or a quit;
// - the sound stays on or off, as M left it, for every game that follows, and for the runs that
//   follow where the host keeps the player's settings;
// - Ctrl+Break and a run-time error end the session as a quit does: the program ended as the
//   PC says it ends ("*Break*" or the error, then any key), and a game that did not come to its
//   own end is over without a score to show;
// - after a whole game the player plays again or quits, unless the session holds a single game;
// - a script the game maker calls a replay is watched: a note over the picture says whose game
//   it was and the score it ends with, and the banner after it says so again.
// Every game is recorded, in memory at least; the recording of a game that counts goes to the
// store with it. The best score shows in the title, and it and the best games in the banner
// after each whole game.
// The session of a day's game is handed a store for that day's best, apart from the ordinary
// best, and names the day in the title and the banner.

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "hosts/common/banner.h"
#include "hosts/common/best_games.h"
#include "hosts/common/run_log.h"
#include "hosts/realtime/paced_host.h"
#include "hosts/realtime/score_store.h"
#include "hosts/realtime/settings_store.h"
#include "hosts/realtime/surroundings.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace plim::realtime {

// How a run of the program ended.
struct ProgramRun {
    int exit_code = 0;
    bool own_end = false;  // the program's own end, not a break, an error or a quit
};

// One game on a fresh machine, with the input it is played with besides the player's.
class Game {
  public:
    Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    virtual ~Game() = default;

    virtual platform::Machine& machine() = 0;
    // The input besides the player's, for the pacing of this game; taken once, before the run.
    virtual PacedInput take_input() = 0;
    // Runs the program on the machine until it ends, paced by `host`.
    virtual ProgramRun run(platform::Host& host) = 0;
};

// A recorded game to watch: where it came from, what its recording's header says and the score
// it ends with.
struct Replay {
    hosts::ReplaySource source;
    hosts::RecordingHeader header;
    int score = 0;
};

// What makes the session's games: the game recipe, which the host's entry hands over.
class GameMaker {
  public:
    virtual ~GameMaker() = default;
    // A fresh game, with the script played in or with the player's own input.
    virtual std::unique_ptr<Game> make(bool with_script) const = 0;
    virtual bool has_script() const = 0;
    // Whether the simulated player plays every game.
    virtual bool autoplays() const = 0;
    // What a recording of any of its games says of it besides its clock: the day's game of a
    // date, another speed.
    virtual hosts::RecordingHeader header() const = 0;
    // The script, when it is a replay to watch.
    virtual std::optional<Replay> replay() const = 0;
};

struct SessionSettings {
    // After a whole game the player may play another; else the session ends with it (a
    // recording holds one run of the program; --once).
    bool play_again = true;
    PacingLimits limits;
    // Told before each game starts; may be missing.
    std::function<void()> game_starts;
    // Where the player's choice of sound (M) is kept for the runs that follow; may be missing.
    SettingsStore* settings = nullptr;
    // The local date and time, for when a game started; missing: the recordings do not say.
    std::function<hosts::DateAndTime()> local_time;
    // Told after each whole game but a replay watched, with its recording and whether a person
    // played it (neither the simulated player nor a recording did); may be missing.
    std::function<void(const hosts::PlayedGame&, std::string_view recording, bool by_a_person)>
        game_ended;
};

class Session {
  public:
    Session(Surroundings surroundings, ScoreStore& scores, const GameMaker& games,
            hosts::RunLog& log, std::ostream& out, std::ostream& err, SessionSettings settings);

    // Plays game after game until the session ends: the player quits (Q, Escape after a game, the
    // picture closed, a signal), a game ends by Ctrl+Break or a run-time error, or a whole game
    // that nothing may follow ended. Gives the exit code of the last program, or of the quit
    // after a whole game. Run again, the session goes on with the player's own games.
    int run();
    // The machine whose program runs, if one does.
    platform::Machine* running() const { return running_; }

  private:
    Surroundings surroundings_;
    ScoreStore& scores_;
    const GameMaker& games_;
    hosts::RunLog& log_;
    std::ostream& out_;
    std::ostream& err_;
    SessionSettings settings_;
    FramePace frames_;  // at most one frame a display refresh, across games too
    int games_started_ = 0;
    platform::Machine* running_ = nullptr;
};

}  // namespace plim::realtime
