#include "game/board.h"

#include "services/numbers.h"

namespace plim::game {

using services::Extended;
using services::Point;

namespace {

// The holes' top-left corners, x then y, in the order of the hole numbers. They are not on an
// exact grid, and are used as they stand.
constexpr std::array<std::int16_t, 2 * kHoles> kPositionRecords = {
    20,  57,  174, 57,  352, 57,  502, 57,   //
    19,  190, 174, 184, 351, 186, 502, 186,  //
    21,  318, 172, 315, 350, 316, 502, 315,  //
};

constexpr std::string_view kPlimPictureCommand = "PICEM /v:M /k /d:0,392 HAPPY.PCX";
constexpr std::string_view kBoardPictureCommand = "PICEM /v:M /k  GRID4.PCX";

}  // namespace

HoleCorner HoleAt(services::Services& system, const Board& board, float hole) {
    const std::int64_t row = services::round_to_integer(hole);
    if (row < 0 || row > kHoles) {
        system.runtime.fail(services::RunTimeError::SubscriptOutOfRange, "hole table");
    }
    const auto& entry = board.holes[static_cast<std::size_t>(row)];
    return {entry[1], entry[2]};
}

void SetUpScreen(services::Services& system, Board& board) {
    system.screen.set_graphics_mode();
    system.screen.set_window({0, 0}, {640, 480});
    system.random.seed(system.clock.seconds_since_midnight());
    std::size_t next_record = 0;
    for (float i = 1; i <= kHoles; i += 1) {
        auto& entry = board.holes[static_cast<std::size_t>(i)];
        entry[1] = kPositionRecords[next_record++];
        entry[2] = kPositionRecords[next_record++];
    }
}

void LoadPlimSprite(services::Services& system, Board& board) {
    system.shell.run_command(kPlimPictureCommand);
    system.screen.capture({0, 0}, {89, 87}, board.plimSprite);
    system.screen.clear();
}

void LoadBoard(services::Services& system, Board& board) {
    system.shell.run_command(kBoardPictureCommand);
    // One row below hole 1's corner: a stamped hole lies a pixel higher than the board's own.
    system.screen.capture({20, 58}, {130, 167}, board.holeSprite);
}

void ShowPlim(services::Services& system, const Board& board, float hole) {
    const HoleCorner corner = HoleAt(system, board, hole);
    const double x = corner.x;
    const double y = corner.y;
    system.mouse.MouseHide();
    system.screen.stamp({x + 9, y + 10}, board.plimSprite, services::StampAction::And);
    const auto frequency = services::round_to_integer(static_cast<Extended>(10) * hole + 250);
    system.tone.play(static_cast<int>(frequency), 1);
    system.mouse.MouseShow();
}

void HidePlim(services::Services& system, const Board& board, float hole) {
    const HoleCorner corner = HoleAt(system, board, hole);
    const double x = corner.x;
    const double y = corner.y;
    system.mouse.MouseHide();
    if (system.screen.read_pixel({x + 45, y + 45}) == kPlimColour) {
        system.tone.play(70, 0.1f);
    }
    system.screen.stamp({x, y}, board.holeSprite, services::StampAction::Replace);
    system.mouse.MouseShow();
}

}  // namespace plim::game
