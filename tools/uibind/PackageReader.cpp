/*
 * Parses the JSON description of a UI package and checks it while filling the model. ReadFile
 * loads the text and hands it to ReadText, which parses it, strips comment keys and runs a Reader
 * over the tree. The Reader works in two passes: it first collects the items with their children,
 * then resolves the children that refer to other items, since a child may name an item that comes
 * later. Problems are gathered in the result instead of ending the run, so one call can report
 * many.
 */
#include "uibind/PackageReader.h"

#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace uibind {
namespace {

using nlohmann::json;

// An unknown word gives nullopt, so each caller can report it with its own context.
std::optional<ChildKind> ParseKind(const std::string& s) {
  static const std::map<std::string, ChildKind> kKinds = {
      {"component", ChildKind::Component},  {"button", ChildKind::Button},  {"text", ChildKind::Text},
      {"image", ChildKind::Image},          {"loader", ChildKind::Loader},  {"list", ChildKind::List},
      {"progress", ChildKind::ProgressBar}, {"combo", ChildKind::ComboBox}, {"graph", ChildKind::Graph}};
  auto it = kKinds.find(s);
  if (it == kKinds.end()) return std::nullopt;
  return it->second;
}

// Writes into the caller's ReadResult, which must outlive it.
class Reader {
 public:
  explicit Reader(ReadResult& result) : result_(result) {}

  void Read(const json& root) {
    if (!root.is_object()) return Error("the package is not a JSON object");
    if (!root.contains("name") || !root["name"].is_string())
      return Error("the package has no string \"name\"");
    if (!root.contains("items") || !root["items"].is_array())
      return Error("the package has no array \"items\"");
    PackageInfo& package = result_.package;
    package.name = root["name"].get<std::string>();
    // Runs parallel to package.items: both grow together below, and ReadItem adds a source for
    // each child it keeps, so sources[i][c] belongs to children[c] of item i.
    std::vector<std::vector<std::string>> sources;  // per item, per child: its src
    for (const json& entry : root["items"]) {
      ItemInfo item;
      std::vector<std::string> itemSources;
      // A rejected item is left out of the package, so children that refer to it are reported as
      // well.
      if (ReadItem(entry, item, itemSources)) {
        package.items.push_back(std::move(item));
        sources.push_back(std::move(itemSources));
      }
    }
    // A nested child has the kind of the item it shows; items of other packages are bound as plain
    // components (every component-based kind is one).
    std::map<std::string, const ItemInfo*> byName;
    // The map points into package.items, so it can be built only once the vector has stopped
    // growing. Of items with the same name, the first one wins.
    for (const ItemInfo& item : package.items) byName.emplace(item.name, &item);
    const std::string ownPrefix = "ui://" + package.name + "/";
    for (size_t i = 0; i < package.items.size(); ++i) {
      for (size_t c = 0; c < package.items[i].children.size(); ++c) {
        const std::string& src = sources[i][c];
        // A child declared by "kind" has no source and already has its final kind.
        if (src.empty()) continue;
        ChildInfo& child = package.items[i].children[c];
        if (!src.starts_with("ui://")) {
          Error("item \"" + package.items[i].name + "\", child \"" + child.name + "\": src \"" + src +
                "\" is not a ui:// URL");
          continue;
        }
        // Children from other packages keep the default kind, Component, and an empty itemName.
        if (!src.starts_with(ownPrefix)) continue;
        auto it = byName.find(src.substr(ownPrefix.size()));
        if (it == byName.end()) {
          Error("item \"" + package.items[i].name + "\", child \"" + child.name + "\": no item " + src);
          continue;
        }
        child.kind = it->second->kind;
        child.itemName = it->second->name;
      }
    }
  }

 private:
  void Error(std::string text) { result_.errors.push_back(std::move(text)); }

  // Returns false when the item must be dropped. A bad child does not stop the reading, so the
  // problems of its siblings are reported too.
  bool ReadItem(const json& entry, ItemInfo& item, std::vector<std::string>& sources) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
      Error("an item has no string \"name\"");
      return false;
    }
    item.name = entry["name"].get<std::string>();
    const std::string where = "item \"" + item.name + "\"";
    std::optional<ChildKind> kind;
    if (entry.contains("kind") && entry["kind"].is_string())
      kind = ParseKind(entry["kind"].get<std::string>());
    if (!kind) {
      Error(where + ": \"kind\" is missing or unknown");
      return false;
    }
    item.kind = *kind;
    bool ok = true;
    if (entry.contains("children")) {
      const json& children = entry["children"];
      if (!children.is_array()) {
        Error(where + ": \"children\" is not an array");
        return false;
      }
      for (const json& c : children) {
        ChildInfo child;
        std::string src;
        if (!ReadChild(c, where, child, src)) {
          ok = false;
          continue;
        }
        item.children.push_back(std::move(child));
        sources.push_back(std::move(src));
      }
    }
    // ReadNames stands left of the && so that it runs, and reports its errors, even when ok is
    // already false.
    ok = ReadNames(entry, "controllers", where, item.controllers) && ok;
    ok = ReadNames(entry, "transitions", where, item.transitions) && ok;
    return ok;
  }

  bool ReadChild(const json& c, const std::string& where, ChildInfo& child, std::string& src) {
    if (!c.is_object()) {
      Error(where + ": a child is not an object");
      return false;
    }
    // A child may go without a name; it is kept with an empty one.
    if (c.contains("name")) {
      if (!c["name"].is_string()) {
        Error(where + ": a child's \"name\" is not a string");
        return false;
      }
      child.name = c["name"].get<std::string>();
    }
    const std::string at = where + ", child \"" + child.name + "\"";
    bool hasKind = c.contains("kind"), hasSrc = c.contains("src");
    // Equal flags mean that both keys are present or both are missing. An instance takes its kind
    // from the item it shows, so giving both could contradict.
    if (hasKind == hasSrc) {
      Error(at + ": needs exactly one of \"kind\" and \"src\"");
      return false;
    }
    if (hasKind) {
      std::optional<ChildKind> kind;
      if (c["kind"].is_string()) kind = ParseKind(c["kind"].get<std::string>());
      if (!kind) {
        Error(at + ": unknown \"kind\"");
        return false;
      }
      child.kind = *kind;
    } else {
      if (!c["src"].is_string()) {
        Error(at + ": \"src\" is not a string");
        return false;
      }
      // Only stored here; Read resolves it once all items are known.
      src = c["src"].get<std::string>();
    }
    if (c.contains("langId")) {
      const json& id = c["langId"];
      if (!id.is_number_integer()) {
        Error(at + ": \"langId\" is not a whole number");
        return false;
      }
      child.langId = id.get<int>();
    }
    return true;
  }

  bool ReadNames(const json& entry, const char* key, const std::string& where,
                 std::vector<std::string>& out) {
    // The list is optional: a missing key counts as success and leaves out empty.
    if (!entry.contains(key)) return true;
    const json& list = entry[key];
    if (!list.is_array()) {
      Error(where + ": \"" + key + "\" is not an array");
      return false;
    }
    for (const json& e : list) {
      if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
          e["name"].get<std::string>().empty()) {
        // Gives up on this list at its first bad entry, unlike the children, which are all
        // checked.
        Error(where + ": an entry of \"" + key + "\" has no name");
        return false;
      }
      out.push_back(e["name"].get<std::string>());
    }
    return true;
  }

  ReadResult& result_;
};

// Removes keys beginning with '_' (comments) everywhere, as the toolkit does.
void StripComments(json& j) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end();) {
      if (it.key().starts_with("_")) {
        // erase returns the iterator after the removed entry, so only the other branch advances
        // it.
        it = j.erase(it);
      } else {
        StripComments(it.value());
        ++it;
      }
    }
  } else if (j.is_array()) {
    for (json& e : j) StripComments(e);
  }
}

}  // namespace

ReadResult PackageReader::ReadText(std::string_view text) {
  ReadResult result;
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
  json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    result.errors.push_back("not valid JSON");
    return result;
  }
  StripComments(root);
  Reader(result).Read(root);
  return result;
}

ReadResult PackageReader::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ReadResult result;
    // The message leaves out the path, so a caller that reads several files has to add it.
    result.errors.push_back("cannot open the file");
    return result;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ReadText(text);
}

}  // namespace uibind
