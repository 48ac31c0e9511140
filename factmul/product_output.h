// The product as the screen shows it: its order, then its terms from the
// highest power down, "coefficient *s^ power" joined by " + ".
#pragma once

#include "common/console.h"
#include "common/polynomial.h"

namespace splane::factmul {

// "* Order of Polynomial : " and the order, ending the line.
void print_order(Console& console, const Polynomial& product);

// All terms on one run of output without line ends; the last term is
// followed by one blank instead of " + ".
void print_polynomial(Console& console, const Polynomial& product);

}  // namespace splane::factmul
