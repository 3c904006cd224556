/*
 * Looks up a DOS file name by walking the directory's entries and comparing names without case,
 * then returns the file's whole contents. Nothing is cached: each read lists the directory anew. A
 * refused name, an absent file and a failed read all come back as nothing, so the caller cannot
 * tell them apart.
 */
#include "app/directory_disk.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace plim::app {
namespace {

// Upper-case DOS file names hold no path: a name with a separator or a dot-dot never matches.
bool plain_file_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string_view::npos;
}

bool same_name(std::string_view a, std::string_view b) {
    // The form of `equal` with both ends also compares lengths, so "GRID4" does not match
    // "GRID4.PCX". The casts are needed because `toupper` is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::optional<std::vector<std::byte>> DirectoryDisk::read(std::string_view dos_name) const {
    if (!plain_file_name(dos_name)) {
        return std::nullopt;
    }
    std::error_code error;
    // If the directory cannot be opened, the iterator equals the end, the loop does not run and
    // the result is nothing.
    for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
        if (!same_name(entry.path().filename().string(), dos_name) ||
            !entry.is_regular_file(error)) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        // The extra parentheses keep this from being parsed as a function declaration.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            return std::nullopt;
        }
        std::vector<std::byte> data(bytes.size());
        std::transform(bytes.begin(), bytes.end(), data.begin(),
                       [](char c) { return static_cast<std::byte>(c); });
        return data;
    }
    return std::nullopt;
}

}  // namespace plim::app
