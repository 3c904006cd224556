/*
 * Fills the hole table and the two sprite buffers, then draws and removes plims with them.
 * `SetUpScreen` must come first, for the graphics mode, the coordinates and the table;
 * `LoadPlimSprite` clears the screen, so it has to run before `LoadBoard`, whose picture stays.
 * After that `ShowPlim` and `HidePlim` only read the board, and the screen itself tells whether a
 * hole holds a plim.
 */
#include "game/board.h"

#include "services/numbers.h"

namespace plim::game {

using services::Extended;

namespace {

// Both captures fit the buffers the program gives them.
constexpr std::size_t bytes_taken(CaptureArea area) {
    // The 1 is added because both corners belong to the area: the hole's capture, x 20 to 130 and
    // y 58 to 167, is 111 by 110 pixels.
    return services::ImageBuffer::bytes_needed(static_cast<int>(area.last.x - area.first.x + 1),
                                               static_cast<int>(area.last.y - area.first.y + 1));
}
static_assert(bytes_taken(kPlimCapture) <= 2 * Board::kSpriteWords);
static_assert(bytes_taken(kHoleCapture) <= 2 * Board::kSpriteWords);

constexpr std::string_view kPlimPictureCommand = "PICEM /v:M /k /d:0,392 HAPPY.PCX";
constexpr std::string_view kBoardPictureCommand = "PICEM /v:M /k  GRID4.PCX";

}  // namespace

HoleCorner HoleAt(services::Services& system, const Board& board, float hole) {
    const std::int64_t row = services::round_to_integer(hole);
    // Tested after rounding, so 12.4 is hole 12. Row 0 passes and gives the corner (0, 0).
    if (row < 0 || row > kHoles) {
        system.runtime.fail(services::RunTimeError::SubscriptOutOfRange, "hole table");
    }
    const auto& entry = board.holes[static_cast<std::size_t>(row)];
    return {entry[1], entry[2]};
}

void SetUpScreen(services::Services& system, Board& board) {
    system.screen.set_graphics_mode();
    system.screen.set_window(kWindowTopLeft, kWindowBottomRight);
    system.random.seed(system.clock.seconds_since_midnight());
    std::size_t next_record = 0;
    // The table starts at row 1 and the corner list at 0, hence the separate `next_record`.
    for (float i = 1; i <= kHoles; i += 1) {
        auto& entry = board.holes[static_cast<std::size_t>(i)];
        const HoleCorner corner = kHoleCorners[next_record++];
        entry[1] = corner.x;
        entry[2] = corner.y;
    }
}

void LoadPlimSprite(services::Services& system, Board& board) {
    system.shell.run_command(kPlimPictureCommand);
    system.screen.capture(kPlimCapture.first, kPlimCapture.last, board.plimSprite);
    system.screen.clear();
}

void LoadBoard(services::Services& system, Board& board) {
    system.shell.run_command(kBoardPictureCommand);
    system.screen.capture(kHoleCapture.first, kHoleCapture.last, board.holeSprite);
}

void ShowPlim(services::Services& system, const Board& board, float hole) {
    const HoleCorner corner = HoleAt(system, board, hole);
    const double x = corner.x;
    const double y = corner.y;
    system.mouse.MouseHide();
    // The plim sits inside its hole: for hole 1, corner (20, 57), it is stamped at (29, 67).
    system.screen.stamp({x + kPlimOffset.x, y + kPlimOffset.y}, board.plimSprite,
                        services::StampAction::And);
    const auto frequency = services::round_to_integer(static_cast<Extended>(10) * hole + 250);
    system.runtime.record_plim(static_cast<int>(services::round_to_integer(hole)), true);
    system.tone.play(static_cast<int>(frequency), 1);
    system.mouse.MouseShow();
}

void HidePlim(services::Services& system, const Board& board, float hole) {
    const HoleCorner corner = HoleAt(system, board, hole);
    const double x = corner.x;
    const double y = corner.y;
    system.mouse.MouseHide();
    // The pixel must be read before the stamp below replaces it, and with the pointer hidden. For
    // hole 1 it is (65, 102).
    const bool plim_shown =
        system.screen.read_pixel({x + kTestPointOffset.x, y + kTestPointOffset.y}) == kPlimColour;
    if (plim_shown) {
        system.tone.play(70, 0.1f);
    }
    // Stamped even when no plim was seen, so hiding an empty hole is silent and unrecorded but
    // still redraws it.
    system.screen.stamp({x, y}, board.holeSprite, services::StampAction::Replace);
    if (plim_shown) {
        system.runtime.record_plim(static_cast<int>(services::round_to_integer(hole)), false);
    }
    system.mouse.MouseShow();
}

}  // namespace plim::game
