#pragma once
// The shortest decimal text that reads back as the same float or double: the fewest significant
// digits, in fixed or scientific notation, whichever is shorter (fixed on a tie), as
// std::to_chars writes a real without a format. Made with printf and strtod, which every C++
// library has.

#include <string>

namespace plim::hosts {

std::string shortest_text(float value);
std::string shortest_text(double value);

}  // namespace plim::hosts
