/*
 * Shows the kept runs and starts a game from one of them or from today's course. Fresh is the one
 * place that writes the texts; Awake, Open and a language change seen in Update call it.
 * StartDaily and Watch first set up what is to be played, through Daily or BestRuns, and then call
 * TitleSceneControl::StartGame, so that order must stay.
 */
#include "ui/BestRunsPanel.h"

#include "data/InfoMgr.h"
#include "flow/BestRuns.h"
#include "flow/Daily.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/widgets/Text.h"
#include "resources/ResControl.h"
#include "ui/TextFormat.h"
#include "ui/TitleSceneControl.h"

lc::Ref<BestRunsPanel> BestRunsPanel::Instance;

namespace {

// Falls back on the key itself, so some text still shows while there is no ResControl.
std::string Label(const std::string& key) {
  ResControl* res = ResControl::instance.Get();
  return res ? res->GetStringByLabel(key) : key;
}

// Looks at direct children only and returns the first with that name. A null parent gives null, so
// an unset Rows makes Fresh skip its rows.
lc::GameObject* Child(lc::GameObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  for (const auto& c : parent->children())
    if (c->name() == name) return c.get();
  return nullptr;
}

int CurrentLanguage() {
  InfoMgr* info = InfoMgr::instance.Get();
  return info && info->SaveInfo ? static_cast<int>(info->SaveInfo->language) : 0;
}

}  // namespace

bool BestRunsPanel::IsOpen() {
  BestRunsPanel* p = Instance.Get();
  lc::GameObject* panel = p ? p->Panel.Get() : nullptr;
  return panel && panel->activeSelf();
}

void BestRunsPanel::Awake() {
  Instance = lc::Ref<BestRunsPanel>(this);
  if (lc::GameObject* panel = Panel.Get()) panel->SetActive(false);
  Fresh();
}

void BestRunsPanel::Update() {
  // Compared whether the list is open or not, because Fresh also writes the daily line. The
  // language reads as 0 until the record exists, so a record that arrives with another language
  // triggers this too.
  if (language_ != CurrentLanguage()) Fresh();
  const lc::Input& input = lc::Input::Get();
  if (IsOpen() && (input.GetButtonDown("Menu") || input.GetButtonDown("Back"))) Close();
}

void BestRunsPanel::OnDestroy() {
  // Clears the shared reference only if it still points here, so a panel that has taken over is
  // left alone.
  if (Instance.Get() == this) Instance = nullptr;
}

void BestRunsPanel::Open() {
  Fresh();
  if (lc::GameObject* panel = Panel.Get()) panel->SetActive(true);
}

void BestRunsPanel::Close() {
  if (lc::GameObject* panel = Panel.Get()) panel->SetActive(false);
}

void BestRunsPanel::StartDaily() {
  Close();
  Daily::Arm(Daily::Today());
  if (TitleSceneControl* title = TitleSceneControl::Instance.Get()) title->StartGame();
}

void BestRunsPanel::Watch(size_t index) {
  // A refused index leaves the list open and starts nothing.
  if (!BestRuns::Get().Watch(index)) return;
  Close();
  if (TitleSceneControl* title = TitleSceneControl::Instance.Get()) title->StartGame();
}

void BestRunsPanel::Fresh() {
  language_ = CurrentLanguage();
  const BestRuns& best = BestRuns::Get();
  const auto& runs = best.runs();
  for (size_t i = 0; i < BestRuns::kKept; ++i) {
    lc::GameObject* row = Child(Rows.Get(), "Row" + std::to_string(i));
    if (!row) continue;
    // Rows past the last run are hidden: with two runs kept, Row0 and Row1 show and the later ones
    // do not.
    row->SetActive(i < runs.size());
    if (i >= runs.size()) continue;
    const BestRun& r = *runs[i];
    std::string line =
        FormatLabel(Label("最佳记录行"),
                    {std::to_string(i + 1), FormatNumber(r.score, 1), r.date, Label(r.death)});
    if (!r.run.daily.empty()) line += "  <color=#FF8A3D>" + Label("每日挑战") + "</color>";
    if (lc::GameObject* text = Child(row, "Text"))
      if (auto* t = text->GetComponent<lc::Text>()) t->text = line;
  }
  if (lc::Text* empty = EmptyText.Get()) empty->gameObject().SetActive(runs.empty());
  if (lc::Text* daily = DailyBestText.Get()) {
    const auto today = best.DailyBest(Daily::Today());
    daily->text = today ? FormatLabel(Label("今日最佳"), {FormatNumber(today->score, 1)})
                        : Label("今日未挑战");
  }
}

LC_REGISTER_COMPONENT(BestRunsPanel, "BestRunsPanel",
                      .Field("Panel", &BestRunsPanel::Panel)
                          .Field("Rows", &BestRunsPanel::Rows)
                          .Field("EmptyText", &BestRunsPanel::EmptyText)
                          .Field("DailyBestText", &BestRunsPanel::DailyBestText)
                          .Method("Open", &BestRunsPanel::Open)
                          .Method("Close", &BestRunsPanel::Close)
                          .Method("StartDaily", &BestRunsPanel::StartDaily)
                          .Method("Watch0", &BestRunsPanel::Watch0)
                          .Method("Watch1", &BestRunsPanel::Watch1)
                          .Method("Watch2", &BestRunsPanel::Watch2)
                          .Method("Watch3", &BestRunsPanel::Watch3)
                          .Method("Watch4", &BestRunsPanel::Watch4))
