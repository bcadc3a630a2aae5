#include <SDL.h>

#include <cctype>

#include "platform/app/Application.h"

namespace lc {

std::vector<std::string> Application::PreferredLanguages() {
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  for (const SDL_Locale* l = locales; l->language; ++l) {
    std::string code = l->language;
    for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
    out.push_back(code);
  }
  SDL_free(locales);
  return out;
}

}  // namespace lc
