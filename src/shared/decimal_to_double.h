#pragma once
// Decimal to binary conversion that depends on no locale and no library
// support for reading floating point: exact integer arithmetic, rounded
// once.

#include <cstdint>
#include <string_view>

namespace qx415 {

// The double nearest to digits × 10^exponent, ties to the even one, with
// subnormal results as they are; infinity when that rounds beyond the
// largest double, 0 when it rounds below the smallest. `digits` holds
// decimal digits only, leading and trailing zeros allowed (none at all is
// zero).
double NearestDouble(std::string_view digits, int64_t exponent);

}  // namespace qx415
