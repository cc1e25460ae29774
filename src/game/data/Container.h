#pragma once
// One table: its rows in file order and an id index. Read-only for the game once loaded.
#include <cstddef>
#include <exception>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/data/DataInputStream.h"
#include "game/data/DataStreamError.h"
#include "platform/core/Log.h"

namespace game {

template <class Bean>
class Container {
 public:
  // "CarBean" -> "CarContainer": the name used in this table's messages.
  static const std::string& Name() {
    static const std::string name =
        std::string(Bean::kRowType.substr(0, Bean::kRowType.size() - 4)) + "Container";
    return name;
  }

  const Bean* GetBean(int id) const {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
  }
  const std::vector<Bean>& getList() const { return list; }
  const std::map<int, const Bean*>& getMap() const { return map; }

  // Replaces the content with rowCount rows read from the stream. A failure (data ending inside a
  // row, or a duplicate id) is logged and ends this table: the rows read before it stay. Returns
  // false after such a failure so the caller can step over the rest of the block.
  bool loadDataFromBin(DataInputStream& stream, int rowCount) {
    isLoad = true;
    list.clear();
    map.clear();
    bool ok = true;
    try {
      for (int i = 0; i < rowCount; ++i) {
        Bean row;
        row.LoadData(stream);
        list.push_back(std::move(row));
        int id = list.back().m_id;
        // The pointer is filled in once the list stops growing (pushing moves the rows).
        if (!map.try_emplace(id, nullptr).second) {
          engine::Log::Error(Name() + " same key:" + std::to_string(id));
          throw DataStreamError("An item with the same key has already been added.");
        }
      }
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("import data error: ") + e.what() + std::string(Bean::kRowType) +
                         ".bytes");
      ok = false;
    }
    LinkMap();
    return ok;
  }

  // For tools and tests: replaces the content with the given rows (the first row of an id wins).
  void Assign(std::vector<Bean> rows) {
    isLoad = true;
    list = std::move(rows);
    map.clear();
    for (const Bean& row : list) map.try_emplace(row.m_id, nullptr);
    LinkMap();
  }
  // For tests: appends one row. Returns false (and adds nothing) when the id is taken.
  bool Add(Bean row) {
    if (map.count(row.m_id)) return false;
    isLoad = true;
    list.push_back(std::move(row));
    map.emplace(list.back().m_id, nullptr);
    for (auto& [id, ptr] : map) ptr = nullptr;
    LinkMap();
    return true;
  }
  // Back to the state before any block was read.
  void Clear() {
    isLoad = false;
    list.clear();
    map.clear();
  }

  Container() = default;
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  std::vector<Bean> list;
  std::map<int, const Bean*> map;
  bool isLoad = false;

 private:
  // Points every map entry at the first row of its id.
  void LinkMap() {
    for (const Bean& row : list) {
      auto it = map.find(row.m_id);
      if (it != map.end() && it->second == nullptr) it->second = &row;
    }
  }
};

#define ROADBRAWL_CONTAINER_ALIAS(Name) using Name##Container = Container<Name##Bean>;

}  // namespace game
