#pragma once
// Compiles the table sources (one JSON file per row type, "<RowType>.json") into the table image, and
// refuses sources the game could not run on: malformed JSON, unknown or missing fields, wrong types,
// duplicate ids, broken parallel lists, missing tuning rows and references to rows that do not exist.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace game {

struct TableCompileResult {
  bool ok = false;
  // One line per problem, each naming the file, and the row (index and id) and field where it applies.
  std::vector<std::string> errors;
  // The image; empty unless ok.
  std::vector<uint8_t> image;
};

class TableCompiler {
 public:
  // files: file name ("CarBean.json") -> JSON text. Every table must be present.
  static TableCompileResult CompileSources(const std::map<std::string, std::string>& files);
  // Every *.json of dir.
  static TableCompileResult CompileDirectory(const std::filesystem::path& dir);
  // The 21 file names, in the table owner's declaration order.
  static const std::vector<std::string>& TableFileNames();
};

}  // namespace game
