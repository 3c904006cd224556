#pragma once
// Stand-ins for what a program of the emulated PC meets: a console that keeps what is printed
// and counts the waits for a key, and a disk held in memory.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/disk.h"

namespace plim::test {

class RecordingConsole final : public platform::Console {
  public:
    void print_line(std::string_view text) override { lines.emplace_back(text); }
    void wait_for_key() override {
        ++waits;
        if (on_wait) {
            on_wait();
        }
    }

    std::vector<std::string> lines;
    int waits = 0;
    std::function<void()> on_wait;  // runs while the program waits, to look at the screen
};

// Files by exact name; the tests name them as they stored them.
class MemoryDisk final : public platform::Disk {
  public:
    explicit MemoryDisk(std::map<std::string, std::vector<std::byte>> files)
        : files_(std::move(files)) {}
    std::optional<std::vector<std::byte>> read(std::string_view dos_name) const override {
        const auto found = files_.find(std::string(dos_name));
        if (found == files_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

  private:
    std::map<std::string, std::vector<std::byte>> files_;
};

}  // namespace plim::test
