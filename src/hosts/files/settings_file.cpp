/*
 * Loads the player's settings once and then serves them from memory, writing the whole set back
 * whenever one is kept.
 */
#include "hosts/files/settings_file.h"

#include <variant>

#include "hosts/files/user_files.h"

namespace plim::files {

std::optional<std::filesystem::path> SettingsFile::default_path() {
    return user_file("XDG_CONFIG_HOME", ".config", "settings");
}

SettingsFile::SettingsFile(std::filesystem::path path, std::ostream& err)
    : path_(std::move(path)), err_(err) {
    const auto text = read_whole_file(path_);
    if (!text) {
        return;  // none kept yet
    }
    const auto read = realtime::parse_settings(*text);
    if (const auto* settings = std::get_if<realtime::PlayerSettings>(&read)) {
        kept_ = *settings;
        return;
    }
    err_ << "plim: the settings in " << path_.string() << " cannot be read ("
         << std::get<realtime::SettingsDamage>(read).reason << "); replaced by the defaults\n";
    // `kept_` has not been touched on this path, so this writes the defaults and the next run
    // finds a file it can read.
    write();
}

void SettingsFile::keep(const realtime::PlayerSettings& settings) {
    // Set before writing, because `write` takes its text from `kept_`; the new settings hold even
    // if the file cannot be replaced.
    kept_ = settings;
    write();
}

void SettingsFile::write() {
    if (const std::error_code error = replace_file(path_, realtime::settings_text(kept_))) {
        err_ << "plim: cannot keep the settings in " << path_.string() << " (" << error.message()
             << "); playing on\n";
    }
}

}  // namespace plim::files
