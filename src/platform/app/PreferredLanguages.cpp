#include <SDL.h>

#include <cctype>
#include <cstdlib>

#include "platform/app/Application.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// SDL asks the page's navigator, which a program run by node (the simulator, the tests) lacks.
EM_JS(int, LanecatHasNavigator, (), { return typeof navigator === 'object' ? 1 : 0; });
#endif

namespace lc {

namespace {
std::string Lower(std::string code) {
  for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
  return code;
}

#if defined(__EMSCRIPTEN__)
// Without a navigator the system's languages are the environment's, read as SDL reads them on
// Linux: LANG, then the list in LANGUAGE; "en_US.UTF-8" names "en".
std::vector<std::string> EnvironmentLanguages() {
  std::string list;
  for (const char* name : {"LANG", "LANGUAGE"})
    if (const char* value = std::getenv(name); value && *value)
      list += (list.empty() ? "" : ":") + std::string(value);
  std::vector<std::string> out;
  for (size_t from = 0; from <= list.size();) {
    size_t end = list.find(':', from);
    if (end == std::string::npos) end = list.size();
    std::string item = list.substr(from, end - from);
    item = item.substr(0, item.find_first_of("_.@"));
    if (!item.empty()) out.push_back(Lower(item));
    from = end + 1;
  }
  return out;
}
#endif
}  // namespace

std::vector<std::string> Application::PreferredLanguages() {
#if defined(__EMSCRIPTEN__)
  if (!LanecatHasNavigator()) return EnvironmentLanguages();
#endif
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  for (const SDL_Locale* l = locales; l->language; ++l) out.push_back(Lower(l->language));
  SDL_free(locales);
  return out;
}

}  // namespace lc
