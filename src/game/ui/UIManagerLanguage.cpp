// Language texts in the window manager's language. Declared with the other text lookups; defined
// here because the window manager owns the current language.
#include "game/data/GameDataManager.h"
#include "game/data/TableExtension.h"
#include "game/ui/UIManager.h"

namespace game {

std::string TableExtension::GetLanguageText(const UIManager& uiMgr, int id) {
  return GetLanguageText(GameDataManager::Instance(), std::string_view(uiMgr.curLanguage), id);
}

std::string TableExtension::GetLanguageText(const UIManager& uiMgr, std::string_view lang, int id) {
  return GetLanguageText(GameDataManager::Instance(), lang, id);
}

}  // namespace game
