#pragma once
// What a finished level is worth: its stars by the share of the room's props taken, and the
// coins it pays into the player's balance.

namespace AppData {

/// 3 stars for a share of 0.8 or more, 2 for 0.6, 1 for 0.3, else 0.
int StarsFor(float share);
/// A tenth of the score (rounded down) plus 25 coins a star; 0 or more.
int CoinsFor(int score, int stars);

}  // namespace AppData
