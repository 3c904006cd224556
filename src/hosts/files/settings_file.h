#pragma once
// The player's settings of the window, kept between runs in one file of `key=value` lines, in
// $XDG_CONFIG_HOME/plim/settings ($HOME/.config when XDG_CONFIG_HOME is unset). A missing file is
// the defaults; a damaged one is said in one line and replaced by the defaults. Written whole
// (a temporary file in the same directory renamed over it) each time a setting is kept; a write
// that fails is said in one line, and the setting still holds for the run.

#include <filesystem>
#include <optional>
#include <ostream>

#include "hosts/realtime/settings_store.h"

namespace plim::files {

class SettingsFile final : public realtime::SettingsStore {
  public:
    // The file the environment names; nothing when neither XDG_CONFIG_HOME nor HOME is set.
    static std::optional<std::filesystem::path> default_path();

    // Reads the settings from `path`, saying on `err` when the file is damaged.
    SettingsFile(std::filesystem::path path, std::ostream& err);

    realtime::PlayerSettings kept() const override { return kept_; }
    void keep(const realtime::PlayerSettings& settings) override;

  private:
    void write();

    std::filesystem::path path_;
    std::ostream& err_;
    realtime::PlayerSettings kept_;
};

}  // namespace plim::files
