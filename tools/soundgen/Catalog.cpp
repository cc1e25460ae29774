/*
 * Gathers the two lists a sound build compares: the clip names a sound table mentions and the
 * recipe files present in a folder. Both functions append problems to the caller's vector and
 * still return what they could collect, so the caller must look at `errors` to tell a failure from
 * an empty input.
 */
#include "soundgen/Catalog.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace soundgen {

std::vector<std::string> ClipNamesFromTable(const std::filesystem::path& table,
                                            std::vector<std::string>& errors) {
  std::vector<std::string> names;
  const std::string file = table.string();
  std::ifstream in(table, std::ios::binary);
  if (!in) {
    errors.push_back(file + ": cannot be read");
    return names;
  }
  // With exceptions turned off, malformed JSON comes back as a discarded value, which is not an
  // array, so one check covers both cases.
  nlohmann::json rows = nlohmann::json::parse(in, nullptr, false);
  if (!rows.is_array()) {
    errors.push_back(file + ": must be a JSON array of rows");
    return names;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const nlohmann::json& row = rows[i];
    std::string where = file + ": row " + std::to_string(i + 1);
    if (row.is_object() && row.contains("id")) where += " (id " + row["id"].dump() + ")";
    if (!row.is_object() || !row.contains("clipPath") || !row["clipPath"].is_string()) {
      errors.push_back(where + ": clipPath: must be a string");
      continue;
    }
    std::string path = row["clipPath"].get<std::string>();
    // A path without the prefix gives an empty name and is refused below; so is "Sounds/ui/click",
    // for its slash.
    std::string name = path.starts_with(kClipFolder) ? path.substr(kClipFolder.size()) : "";
    bool plain =
        !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
    if (!plain) {
      errors.push_back(where + ": clipPath: '" + path + "' is not of the form Sounds/<name>");
      continue;
    }
    // Rows may share a clip; it keeps its first place.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

std::vector<std::filesystem::path> RecipeFiles(const std::filesystem::path& dir,
                                               std::vector<std::string>& errors) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  std::filesystem::directory_iterator it(dir, error);
  if (error) {
    errors.push_back(dir.string() + ": cannot list the recipe folder (" + error.message() + ")");
    return files;
  }
  for (const auto& entry : it) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory iteration has no specified order.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace soundgen
