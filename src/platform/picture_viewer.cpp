/*
 * Turns a command tail into options, then reads, decodes and shows the PCX file it names on the
 * emulated VGA. Parsing gives either a full set of options or one message, and decoding gives
 * either a picture or a problem, so the display is touched only after both have succeeded. Unless
 * the picture is to be kept, the display mode found at the start is set again after a key press.
 */
#include "platform/picture_viewer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/pcx_decoder.h"

namespace plim::platform {
namespace {

// The one display mode offered: 640 x 480 in 16 colours.
constexpr char kOnlyMode = 'M';
// The largest /d coordinate: a PCX picture is at most 65536 pixels wide or high.
constexpr int kLargestOffset = 65535;

struct ViewerOptions {
    bool keep_picture = false;
    int left = 0;  // the picture's point shown at the screen's top-left corner
    int top = 0;
    std::string file_name;
};

using ParsedOptions = std::variant<ViewerOptions, std::string>;  // or what is wrong

char upper(char ch) {
    // toupper is defined only for EOF and unsigned char values, so a negative char has to be
    // converted first.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
}

bool is_blank(char ch) {
    return ch == ' ' || ch == '\t';
}

// The words of the command tail: blanks separate them, and a switch character starts a new one.
std::vector<std::string_view> words_of(std::string_view text) {
    // The words are views into `text`, which must outlive them.
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The loop runs one step past the last character so that the final word is stored too. A
        // slash splits only inside a word: "a.pcx/k /d:1,2" gives "a.pcx", "/k" and "/d:1,2".
        if (i == text.size() || is_blank(text[i]) || (text[i] == '/' && i > start)) {
            if (i > start) {
                words.push_back(text.substr(start, i - start));
            }
            // A slash belongs to the word it starts, while a blank is skipped. Runs of blanks
            // leave no empty words, which lets parse_options() look at each word's first
            // character.
            start = i == text.size() || text[i] == '/' ? i : i + 1;
        }
    }
    return words;
}

std::optional<int> offset_value(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be a number from 0 to 65535: "12a" stops before the end, and "-0" would
    // pass as 0 without the check for the minus sign. The test for empty text comes before
    // front(), which needs a character.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() ||
        digits.front() == '-' || value > kLargestOffset) {
        return std::nullopt;
    }
    return value;
}

// Applies one switch ("/k", "/v:M", "/d:X,Y"); gives what is wrong with it, if anything.
std::optional<std::string> apply_switch(std::string_view word, ViewerOptions& options) {
    // A lone "/" is a word too, and has no letter to look at below.
    if (word.size() < 2) {
        return "Unknown option " + std::string(word);
    }
    const std::string_view rest = word.substr(2);
    switch (upper(word[1])) {
        case 'K':
            if (rest.empty()) {
                options.keep_picture = true;
                return std::nullopt;
            }
            break;
        case 'V':
            if (rest.size() == 2 && rest[0] == ':' && upper(rest[1]) == kOnlyMode) {
                return std::nullopt;
            }
            if (rest.size() == 2 && rest[0] == ':') {
                return "Video mode " + std::string(1, rest[1]) + " not available, only /v:M";
            }
            return "Bad video mode " + std::string(word) + ", only /v:M";
        case 'D': {
            const auto comma = rest.find(',');
            if (rest.starts_with(':') && comma != std::string_view::npos) {
                // In "/d:10,20" `rest` is ":10,20" with the comma at 3, so two characters from 1
                // on give "10" and the text after the comma gives "20". The leading colon puts the
                // comma at 1 or later, so the length cannot wrap below zero.
                const auto left = offset_value(rest.substr(1, comma - 1));
                const auto top = offset_value(rest.substr(comma + 1));
                // Both numbers must be good before either is stored.
                if (left && top) {
                    options.left = *left;
                    options.top = *top;
                    return std::nullopt;
                }
            }
            return "Bad picture position " + std::string(word) + ", use /d:X,Y";
        }
        default:
            break;
    }
    return "Unknown option " + std::string(word);
}

ParsedOptions parse_options(std::string_view arguments) {
    ViewerOptions options;
    for (const std::string_view word : words_of(arguments)) {
        if (word.front() == '/') {
            // The first bad switch ends the parsing, and its message takes the place of the
            // options.
            if (auto wrong = apply_switch(word, options)) {
                return *std::move(wrong);
            }
        } else if (options.file_name.empty()) {
            options.file_name = std::string(word);
        } else {
            return "Too many file names: " + std::string(word);
        }
    }
    if (options.file_name.empty()) {
        return std::string("No picture file given");
    }
    return options;
}

void show_picture(Vga& vga, const IndexedPicture& picture, int left, int top) {
    // The mode comes first because setting it resets the palette and clears the pixels, which
    // would undo the steps below.
    vga.set_mode(DisplayMode::Graphics640x480x16);
    for (int entry = 0; entry < kColours; ++entry) {
        vga.set_palette_entry(entry, picture.palette[static_cast<std::size_t>(entry)]);
    }
    // Only the part of the picture from (left, top) that fits the screen is drawn: a width of 320
    // with left 100 gives 220 columns, and with left 400 gives 0. Pixels outside that part keep
    // colour 0 from the mode change.
    const int columns = std::clamp(picture.width - left, 0, kScreenWidth);
    const int rows = std::clamp(picture.height - top, 0, kScreenHeight);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            vga.set_pixel(x, y, picture.at(left + x, top + y));
        }
    }
}

}  // namespace

void run_picture_viewer(Machine& machine, Console& console, std::string_view arguments) {
    const ParsedOptions parsed = parse_options(arguments);
    if (const auto* wrong = std::get_if<std::string>(&parsed)) {
        console.print_line(*wrong);
        return;
    }
    const auto& options = std::get<ViewerOptions>(parsed);
    // Without a disk the file counts as not found.
    const auto file = machine.disk ? machine.disk->read(options.file_name) : std::nullopt;
    if (!file) {
        console.print_line(options.file_name + " not found");
        return;
    }
    const auto decoded = decode_pcx(*file);
    if (const auto* problem = std::get_if<PcxProblem>(&decoded)) {
        console.print_line(options.file_name + ": " + problem->message);
        return;
    }
    // The mode must be read before show_picture() replaces it.
    const DisplayMode mode_found = machine.vga.mode();
    show_picture(machine.vga, std::get<IndexedPicture>(decoded), options.left, options.top);
    if (!options.keep_picture) {
        console.wait_for_key();
        machine.vga.set_mode(mode_found);
    }
}

}  // namespace plim::platform
