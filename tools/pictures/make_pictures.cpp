// Draws the game's two pictures and writes them as PCX files into the given directory:
// make_pictures DIRECTORY
#include <filesystem>
#include <fstream>
#include <iostream>

#include "board_picture.h"
#include "pcx_writer.h"
#include "plim_picture.h"

namespace {

bool write_file(const std::filesystem::path& path, const plim::pictures::Canvas& picture) {
    const auto bytes = plim::pictures::encode_pcx(picture);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the check below also catches a failure that shows
    // only at that point, such as a full disk; the destructor would drop it silently.
    out.close();
    if (!out) {
        std::cerr << "make_pictures: cannot write " << path.string() << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_pictures DIRECTORY\n";
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::error_code error;
    // The error_code overload does not throw; if the directory is still missing, opening the file
    // fails and write_file reports it.
    std::filesystem::create_directories(directory, error);
    // && stops at the first failure: without GRID4.PCX, HAPPY.PCX is neither drawn nor written.
    const bool written = write_file(directory / "GRID4.PCX", plim::pictures::board_picture()) &&
                         write_file(directory / "HAPPY.PCX", plim::pictures::plim_picture());
    return written ? 0 : 1;
}
