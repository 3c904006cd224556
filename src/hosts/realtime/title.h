#pragma once
// The name that the window's title and the page's tab show, with the best score once there is
// one: "Zapt the Plim, best 980".

#include <optional>
#include <string>

namespace plim::realtime {

inline constexpr char kGameName[] = "Zapt the Plim";

inline std::string title_text(std::optional<int> best) {
    return best ? std::string(kGameName) + ", best " + std::to_string(*best) : kGameName;
}

}  // namespace plim::realtime
