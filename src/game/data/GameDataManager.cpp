#include "game/data/GameDataManager.h"

#include <exception>

#include "game/data/DataInputStream.h"
#include "platform/core/Log.h"

namespace game {

GameDataManager& GameDataManager::Instance() {
  static GameDataManager instance;
  return instance;
}

void GameDataManager::Clear() {
  ForEachContainer([](auto& container) { container.Clear(); });
}

bool GameDataManager::loadAll(std::span<const uint8_t> bytes, std::string* problem) {
  std::string first;
  auto note = [&first](std::string what) {
    if (first.empty()) first = std::move(what);
  };
  if (bytes.empty()) note("the file is empty");
  DataInputStream stream(bytes);
  try {
    while (stream.Available() > 0) {
      int tableId = stream.ReadInt();
      int byteLength = stream.ReadInt();
      int rowCount = stream.ReadInt();
      size_t rowsStart = stream.Position();
      bool ok = true;
      switch (tableId) {
#define ROADBRAWL_LOAD_CASE(Name)                                                  \
  case Name##Bean::kTableId:                                                       \
    ok = Name##Container.loadDataFromBin(stream, rowCount);                        \
    if (!ok) note(std::string(Name##Bean::kRowType) + " is damaged or cut short"); \
    break;
        ROADBRAWL_TABLES(ROADBRAWL_LOAD_CASE)
#undef ROADBRAWL_LOAD_CASE
        default:
          stream.Skip(byteLength);
          break;
      }
      if (!ok) {
        // A table that failed half-way leaves the stream inside its rows. Step to the end of the
        // block as its byte length declares it, so the tables after it still load. A block that
        // claims to end past the end of the image was cut short: nothing follows it.
        int64_t end = static_cast<int64_t>(rowsStart) + byteLength;
        if (byteLength < 0) {
          engine::Log::Error("data.bytes: table " + std::to_string(tableId) +
                             " has a negative byte length; the rest of the file is ignored");
          note("a table has a negative byte length");
          break;
        }
        if (end >= static_cast<int64_t>(bytes.size())) break;
        stream.Seek(static_cast<size_t>(end));
      }
    }
  } catch (const std::exception& e) {
    // Only a block header can end up here: the image stops inside one.
    engine::Log::Error(std::string("data.bytes: truncated table header: ") + e.what());
    note("the file ends inside a table header");
  }
  stream.Close();
  ForEachContainer([&note](const auto& container) {
    if (!container.isLoad) note("it holds no " + container.Name());
  });
  if (problem) *problem = first;
  return first.empty();
}

}  // namespace game
