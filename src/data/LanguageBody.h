// LanguageBody: marks a scene text as localised: it names the text's label, and writes the
// label's text in the current language into the first text widget of its object or children,
// each time it is enabled and whenever the localisation controller asks.
#pragma once

#include <string>

#include "platform/core/Component.h"

class LanguageBody : public lc::Component {
 public:
  std::string LabelName;  ///< the label key, set in the scene or template

  void FreshLanguage();
  void OnEnable() override;
};
