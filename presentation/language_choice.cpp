/*
 * Reads and writes the language choice in the save store, under a name that ends with the product
 * name, and passes it to the application.
 */
#include "presentation/language_choice.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace clockout {

namespace {
std::string Key() { return kLanguageChoiceKey + pf::Engine::Get().app().productName; }
}  // namespace

std::string StoredLanguageChoice() {
  const std::string stored = pf::Engine::Get().store().GetString(Key(), "");
  if (stored.empty() || stored == "ko" || stored == "en") return stored;
  pf::log::Warn("stored language choice {:?} is not ko or en; the desktop's language is used", stored);
  return "";
}

// Nothing is checked here; an unknown text is caught on reading.
void StoreLanguageChoice(const std::string& choice) { pf::Engine::Get().store().SetString(Key(), choice); }

void ApplyStoredLanguageChoice() { pf::Engine::Get().app().ChooseLanguage(StoredLanguageChoice()); }

}  // namespace clockout
