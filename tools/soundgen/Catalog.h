#pragma once
// Which clips the game asks for, and which recipes there are.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

// The clip folder of the game's sound paths: "Sounds/click" is made from the recipe "click".
inline constexpr std::string_view kClipFolder = "Sounds/";

// The recipe names of the clips the sound table (a JSON array of rows with "id" and "clipPath")
// lists, in table order. Every problem is appended to `errors` as "<file>: <problem>".
std::vector<std::string> ClipNamesFromTable(const std::filesystem::path& table,
                                            std::vector<std::string>& errors);

// Every recipe (*.json) in `dir`, sorted by file name; a missing folder is a problem in `errors`.
std::vector<std::filesystem::path> RecipeFiles(const std::filesystem::path& dir,
                                               std::vector<std::string>& errors);

}  // namespace soundgen
