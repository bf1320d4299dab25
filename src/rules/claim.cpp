/*
 * Compares claim with count: for a hand of 8, claiming 12 gives {4, 8} and 6 gives {2, 6}.
 */
#include "rules/claim.hpp"

namespace crib {

Settlement settleClaim(int claimed, int handScore) {
    if (claimed == handScore) return {0, handScore};
    if (claimed > handScore) return {claimed - handScore, handScore};
    return {handScore - claimed, claimed};
}

}  // namespace crib
