/*
 * Localises scene texts and turns a list of rows into a table of texts by label. SetLanguage
 * gathers the LanguageBody components, stores the language in the save record and lets each body
 * look its label up again through ResControl; a body enabled later does the same by itself.
 * BuildLabelTable is independent of both components.
 */
#include "common/LanguageInfo.h"
#include "data/InfoMgr.h"
#include "data/LanguageBody.h"
#include "data/LanguageControl.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/widgets/Text.h"
#include "resources/ResControl.h"

lc::Ref<LanguageControl> LanguageControl::instance;

void LanguageControl::Init() {
  if (instance && instance.Get() != this) {
    // Destroys only the newcomer and returns before instance is touched, so the first controller
    // stays in place.
    lc::GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  gameObject().DontDestroyOnLoad();
}

void LanguageControl::GetAllBodyInScene() {
  std::vector<LanguageBody*> found;
  lc::World::Get().FindObjectsOfType<LanguageBody>(found, false);
  languageBodies.assign(found.begin(), found.end());
}

void LanguageControl::FreshLanguage() {
  // The bodies are held as references, so one destroyed since the collection reads as null and is
  // skipped.
  for (auto& body : languageBodies)
    if (LanguageBody* b = body.Get()) b->FreshLanguage();
}

void LanguageControl::SetLanguage(Language _language) {
  GetAllBodyInScene();
  // Stored before the re-texting, so a lookup that reads the record sees the new language; without
  // a record the bodies are still re-texted.
  if (InfoMgr* info = InfoMgr::instance.Get(); info && info->SaveInfo)
    info->SaveInfo->language = _language;
  FreshLanguage();
}

void LanguageBody::FreshLanguage() {
  ResControl* res = ResControl::instance.Get();
  // Inactive children count: when a panel is shown, this body is enabled before the engine
  // has marked its children active.
  lc::Text* text = GetComponentInChildren<lc::Text>(true);
  if (!res || !text) return;
  text->text = res->GetStringByLabel(LabelName);
}

void LanguageBody::OnEnable() { FreshLanguage(); }

LC_REGISTER_COMPONENT(LanguageControl, "LanguageControl")
LC_REGISTER_COMPONENT(LanguageBody, "LanguageBody", .Field("LabelName", &LanguageBody::LabelName))

std::unordered_map<std::string, std::vector<std::string>> BuildLabelTable(
    const LanguageList& list) {
  std::unordered_map<std::string, std::vector<std::string>> table;
  if (list.list.empty()) return table;
  const std::vector<std::string>& header = list.list[0].Contents;
  for (size_t i = 0; i < header.size(); ++i) {
    std::vector<std::string>& texts = table[header[i]];
    // When a header cell occurs twice, the later column replaces the earlier one's texts.
    texts.clear();
    for (size_t row = 1; row < list.list.size(); ++row) {
      const auto& cells = list.list[row].Contents;
      // Stops at the first row too short for this column, so a text's index always matches its
      // row. Header {A, B} with rows {x, y} and {z} gives A: x, z and B: y.
      if (i >= cells.size()) break;
      texts.push_back(cells[i]);
    }
  }
  return table;
}
