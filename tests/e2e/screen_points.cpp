// Writes where the game shows its plims, in pixels, for the end-to-end tests: each hole's test
// point, holes 1 to 12, as the JSON list `test_points` of [x, y] pairs in the file named.
#include <fstream>
#include <iostream>

#include "game/hole_layout.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: screen_points FILE\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    out << "{\"test_points\": [";
    const char* separator = "";
    for (const plim::services::PixelPoint point : plim::game::test_point_pixels()) {
        out << separator << "[" << point.x << ", " << point.y << "]";
        separator = ", ";
    }
    out << "]}\n";
    return out.good() ? 0 : 1;
}
