// The two text forms in which the programs show numbers: the free form of
// print_number, and the pictures of print_formatted ("##.###^^^^", "####.##").
#pragma once

#include <string>
#include <string_view>

#include "common/real.h"

namespace splane {

// Free-form text of a real without its trailing blank: "-" or a blank, then
// at most 7 significant digits, no zero before the point, an exponent form
// such as 1.234568E+07 when the plain form would need more than 7 digits.
std::string free_form(Real value);

// The real under a picture of "#" digit positions, an optional "." and an
// optional "^^^^" exponent; a value too wide for the picture is given whole
// after a "%".
std::string format_picture(std::string_view picture, Real value);

}  // namespace splane
