/*
 * Gathers the page's input into the inbox, sleeping at most once per call. Input already there
 * ends the wait at once; otherwise a second collect after the sleep picks up what came meanwhile.
 * A call may therefore return before the deadline with an empty inbox, and the caller has to ask
 * again.
 */
#include "hosts/web/page_wait.h"

#include <array>
#include <string_view>

#include "hosts/web/box_point.h"
#include "hosts/web/page_calls.h"
#include "hosts/web/page_keys.h"

namespace plim::web {
namespace {

using platform::kForever;
using platform::Nanoseconds;

constexpr Nanoseconds kShortestYield = 8'000'000;
// A DOM code and key, with room to spare.
constexpr int kKeyTextCapacity = 96;

}  // namespace

PageWait::PageWait(const PageClock& clock) : clock_(clock) {
    plim_page_wall_speed(static_cast<int>(clock.speed()));
}

bool PageWait::collect(realtime::Inbox& inbox) {
    bool any = false;
    BoxPoint pointer;
    if (plim_page_take_pointer(&pointer) != 0) {
        inbox.pointer = screen_pixel(pointer);
        any = true;
    }
    const int signals = plim_page_take_signals();
    if ((signals & kPageClicked) != 0) {
        inbox.clicked = true;
        any = true;
    }
    if ((signals & kPageWentAway) != 0) {
        inbox.went_away = true;
        any = true;
    }
    // A touch alone leaves `any` as it is, so it does not cut the wait short.
    inbox.touched = inbox.touched || (signals & kPageTouched) != 0;
    std::array<char, kKeyTextCapacity> text{};
    int ctrl = 0;
    while (plim_page_take_key(text.data(), static_cast<int>(text.size()), &ctrl) != 0) {
        const std::string_view both(text.data());
        // Code and key come split by a tab: "KeyA\ta" gives "KeyA" and "a". Without a tab the
        // whole text is the code and the key is empty.
        const auto tab = both.find('\t');
        inbox.keys.push_back(page_key(both.substr(0, tab),
                                      tab == std::string_view::npos ? "" : both.substr(tab + 1),
                                      ctrl != 0));
        any = true;
    }
    return any;
}

void PageWait::wait_until(Nanoseconds wall, realtime::Inbox& inbox) {
    if (collect(inbox)) {
        return;
    }
    if (wall == kForever) {
        plim_page_sleep(-1);
    } else {
        const Nanoseconds left = wall - clock_.now();
        // A deadline already past gives a negative span and returns here too.
        if (left < kShortestYield) {
            return;
        }
        plim_page_sleep(PageClock::to_milliseconds(clock_.system_span(left)));
    }
    collect(inbox);
}

}  // namespace plim::web
