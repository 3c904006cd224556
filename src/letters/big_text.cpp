#include "letters/big_text.h"

namespace plim::letters {

void DrawBigText(services::Services&, std::string_view, float, float, float, float, float) {}

}  // namespace plim::letters
