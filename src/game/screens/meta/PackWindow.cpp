/*
 * Fills the list once on binding, one pooled entry per item row shown in the storage, with icons
 * and type text from the table and the count from the archive.
 */
#include "game/screens/meta/PackWindow.h"

#include <string>

#include "game/archive/Archive.h"
#include "game/data/GameDataManager.h"
#include "game/screens/meta/MetaUi.h"
#include "platform/ui/UIList.h"

namespace game {

void PackWindow::OnBound() {
  closeOnBackKey = true;
  closeOnMaskTap = true;
  engine::ui::UIList* list = uis.itemList;
  if (!list) return;
  for (const itemBean& row : GameDataManager::Instance().itemContainer.getList()) {
    if (!row.showInBackage()) continue;
    engine::ui::UIObject* entry = list->AddItemFromPool();
    // A list that yields no entry for one row would yield none for the next either, so filling
    // stops.
    if (!entry) break;
    metaui::SetChildIcon(entry, "bgLoader", row.packBgIcon());
    metaui::SetChildIcon(entry, "iconLoader", row.packIcon());
    metaui::SetChildIcon(entry, "qualityLoader", row.quality());
    metaui::SetChildText(entry, "countTxt", "x" + std::to_string(Archive::GetItemCount(row.id())));
    metaui::SetChildText(entry, "typeTxt", metaui::Text(row.typeLangId()));
  }
}

}  // namespace game
