// plim-letters: draws a string in big letters on an empty 640 x 480 screen, with the coordinate
// window the game uses, and writes the screen to a PNG file. For looking at the stroke styles.
//
//   plim-letters TEXT --out FILE.png [--scale S] [--style N] [--colour C] [--top T] [--left L]

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "letters/big_text.h"
#include "platform/machine.h"
#include "services/services.h"

namespace {

// The defaults stand a second time, as text, in kUsage, so a change to one needs the same change
// in the other. `text` and `out` have no default: parse_options refuses a command line that leaves
// either out.
struct LetterOptions {
    std::string text;
    float scale = 6;
    float style = 12;
    float colour = 15;
    float top = 32;
    float left = 32;
    std::filesystem::path out;
};

constexpr std::string_view kUsage =
    "usage: plim-letters TEXT --out FILE.png [--scale S] [--style N] [--colour C] [--top T] "
    "[--left L]\n"
    "  draws TEXT in big letters (defaults: scale 6, style 12, colour 15, top 32, left 32)\n";

// The whole text has to be the number: from_chars stops at the first character it cannot use, so
// '6x' leaves `end` short of the text's end and gives nothing, as do an empty text and a number
// too large for a float. A leading '+' is refused too.
std::optional<float> parse_real(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The options, or nothing after printing what is wrong with them.
std::optional<LetterOptions> parse_options(const std::vector<std::string>& arguments) {
    LetterOptions options;
    std::optional<std::string> text;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only a leading '--' marks an option, so a lone '-5' is taken as TEXT.
        if (!argument.starts_with("--")) {
            if (text) {
                std::cerr << "plim-letters: one TEXT only\n";
                return std::nullopt;
            }
            text = argument;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            std::cerr << "plim-letters: " << argument << " needs a value\n";
            return std::nullopt;
        }
        // The value is taken without a look at how it begins, so '--left -20' works. Stepping `i`
        // here as well as in the loop keeps the value from being read as TEXT on the next turn.
        const std::string& value = arguments[++i];
        if (argument == "--out") {
            options.out = value;
            continue;
        }
        // Points into `options`, so one parse and one store serve all five numbers; null means the
        // name matched none. An option given twice keeps its last value.
        float* const target = argument == "--scale"    ? &options.scale
                              : argument == "--style"  ? &options.style
                              : argument == "--colour" ? &options.colour
                              : argument == "--top"    ? &options.top
                              : argument == "--left"   ? &options.left
                                                       : nullptr;
        if (!target) {
            std::cerr << "plim-letters: unknown option " << argument << "\n";
            return std::nullopt;
        }
        const auto number = parse_real(value);
        if (!number) {
            std::cerr << "plim-letters: " << argument << " takes a number, not '" << value << "'\n";
            return std::nullopt;
        }
        *target = *number;
    }
    if (!text || options.out.empty()) {
        std::cerr << kUsage;
        return std::nullopt;
    }
    options.text = *text;
    return options;
}

}  // namespace

// Exit code 2 means a bad command line, 1 a problem reported by the host; otherwise the code is
// run_program's own.
int main(int argc, char** argv) {
    const auto options = parse_options(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        return 2;
    }
    plim::platform::Machine machine;
    plim::headless::HeadlessHost host({}, {{std::nullopt, options->out}}, nullptr);
    const int exit_code =
        plim::services::run_program(machine, host, [&](plim::services::Services& system) {
            system.screen.set_graphics_mode();
            system.screen.set_window({0, 0}, {640, 480});
            plim::letters::DrawBigText(
                system, options->text,
                {.scale = options->scale, .colour = options->colour, .style = options->style},
                {.left = options->left, .top = options->top});
        });
    // Asked for only after the program has run; a problem here turns even a zero exit code into 1.
    const auto problems = host.finish(machine);
    for (const auto& problem : problems) {
        std::cerr << "plim-letters: " << problem << "\n";
    }
    return problems.empty() ? exit_code : 1;
}
