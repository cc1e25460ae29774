// Any byte string given to the table loader must end in a clean load or logged errors, never a crash.
#include <cstddef>
#include <cstdint>
#include <span>

#include "QuietLog.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableExtension.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  game::GameDataManager& tables = game::GameDataManager::Instance();
  tables.Clear();
  tables.loadAll(std::span<const uint8_t>(data, size));
  // Walk what was loaded the way the game does, through the index.
  tables.ForEachContainer([](const auto& container) {
    for (const auto& row : container.getList()) {
      if (container.GetBean(row.m_id) == nullptr) __builtin_trap();
    }
  });
  for (const auto& car : tables.CarContainer.getList()) {
    game::TableExtension::GetCarAttribute(tables, car, 3);
    game::TableExtension::GetCarGaiLiangAttribute(tables, car, -1);
  }
  game::TableExtension::GeThemeIds(tables);
  return 0;
}
