#pragma once
// The keyboard: the BIOS key buffer and the keys the BIOS acts on by itself (Ctrl+Break, Pause,
// Ctrl+PrtSc).

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace plim::platform {

enum class KeyKind {
    Ordinary,   // goes into the key buffer
    Modifier,   // Shift, Ctrl, Alt, Insert or a lock key: never buffered, does not end a pause
    CtrlBreak,  // sets the break flag
    Pause,      // halts the program until an ordinary key
    CtrlPrtSc,  // switches the copying of printed text to the printer on or off
};

struct Key {
    KeyKind kind = KeyKind::Ordinary;
    std::string name;  // as scripts and traces spell it: "a", "7", "space", "ctrl+break", ...
    friend bool operator==(const Key&, const Key&) = default;
};

// The key a script or a trace names: a letter or digit, space, enter, escape, ctrl+break, pause,
// ctrl+prtsc, a modifier (shift, ctrl, alt, altgr, insert, capslock, numlock, scrolllock), or any
// other key by its name in lower-case letters and digits ("f1", "backspace", "keypad5").
std::optional<Key> key_from_name(std::string_view name);

class Keyboard {
  public:
    static constexpr std::size_t kBufferSize = 15;

    void press(const Key& key);

    // Ordinary keys pressed since the start, but for those that ended a pause (a key that found
    // the buffer full counts too).
    std::uint64_t ordinary_presses() const { return ordinary_presses_; }
    // Any key event at all, so waits can tell that something happened.
    std::uint64_t events() const { return events_; }
    const std::deque<Key>& buffer() const { return buffer_; }

    // Reads and clears the break flag.
    bool take_break() { return std::exchange(break_flag_, false); }
    bool paused() const { return paused_; }
    // Whether the break flag is set or the machine is paused.
    bool break_or_pause() const { return break_flag_ || paused_; }
    bool printer_echo() const { return printer_echo_; }

  private:
    std::deque<Key> buffer_;
    std::uint64_t ordinary_presses_ = 0;
    std::uint64_t events_ = 0;
    bool break_flag_ = false;
    bool paused_ = false;
    bool printer_echo_ = false;
};

}  // namespace plim::platform
