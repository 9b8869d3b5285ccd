#include "input/input_state.h"

namespace tavolle {

InputState inputState;

} // namespace tavolle
