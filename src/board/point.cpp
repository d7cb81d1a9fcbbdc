/*
 * Writes points in signed decimal: the no-out mark gives "-2,-2".
 */
#include "board/point.h"

namespace sparkhollow {

std::string Point::ToString() const { return std::to_string(X) + "," + std::to_string(Y); }

}  // namespace sparkhollow
