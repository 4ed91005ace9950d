#pragma once
// The language the player chose in the options: "ko", "en", or "" to follow the desktop's. It is
// one text under "language" + prefix, applied before a scene is built (its texts are written
// once, on creation); --lang still wins for one run.
#include <string>

namespace clockout {

inline constexpr const char* kLanguageChoiceKey = "language";

// The stored choice; a stored text that is none of the three is logged and read as "".
std::string StoredLanguageChoice();
void StoreLanguageChoice(const std::string& choice);
// Hands the stored choice to the application, where every text decision reads the language.
void ApplyStoredLanguageChoice();

}  // namespace clockout
