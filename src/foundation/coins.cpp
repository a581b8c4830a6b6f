/*
 * Turns a level's result into stars and coins.
 */
#include "foundation/coins.h"

#include <algorithm>

namespace AppData {

int StarsFor(float share) {
    if (share >= 0.8f) return 3;
    if (share >= 0.6f) return 2;
    return share >= 0.3f ? 1 : 0;
}

// Score 1234 with 2 stars pays 123 + 50 = 173.
int CoinsFor(int score, int stars) { return std::max(score, 0) / 10 + 25 * std::clamp(stars, 0, 3); }

}  // namespace AppData
