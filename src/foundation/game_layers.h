#pragma once
// The game's collision and query layers, named for content files ("layer": "Props",
// "mask": ["Props", "NPC"]).

namespace GameLayers {
inline constexpr int Default = 0;
inline constexpr int Ground = 6;     // floors and the ground townspeople walk on
inline constexpr int Props = 7;      // everything the tree can swallow that is not a townsperson
inline constexpr int NPC = 8;        // townspeople
inline constexpr int Furniture = 9;  // fixed obstacles: walls, counters, shelves
inline constexpr int Tree = 10;      // the tree's own parts
inline constexpr int UI = 5;
/// Gives the layers above their names (registered with the foundation's components).
void Name();
}  // namespace GameLayers
