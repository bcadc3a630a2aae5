// LanguageControl: the process-wide localisation controller on a boot-scene object. Scene
// texts that never change carry a LanguageBody naming their label; on a language change the
// controller collects the bodies of the active objects and re-texts them all. Run-time texts
// take the new language at their next ResControl::GetStringByLabel.
#pragma once

#include <vector>

#include "common/Language.h"
#include "platform/core/Component.h"

class LanguageBody;

class LanguageControl : public lc::Component {
 public:
  static lc::Ref<LanguageControl> instance;
  /// The bodies found by the last GetAllBodyInScene.
  std::vector<lc::Ref<LanguageBody>> languageBodies;

  /// Becomes the process-wide controller; a second one destroys its object.
  void Init();
  /// Collects the bodies on active objects of the loaded scenes, replacing the last lot.
  void GetAllBodyInScene();
  /// Re-texts every collected body.
  void FreshLanguage();
  /// Collects, stores the language in the save record (written at the next save), re-texts.
  void SetLanguage(Language _language);
};
