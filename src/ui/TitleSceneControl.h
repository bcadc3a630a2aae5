// TitleSceneControl: the controller of the title scene, where the game opens after loading and
// where the player comes back to from a run. It plays the title music, sets the saved screen
// orientation, shows the money and the active daily mission (whose reward it pays once the
// mission is reached), runs the settings panel (sound, camera projection and size, screen
// orientation, language, the ghost) and the skin shop, and starts a game. Setting changes stay in
// the record in memory until the settings panel closes, which saves.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/tasks/Task.h"

class AudioBoy;
class ShopSlot;
class TitleBackdrop;
enum class ShopSlotType : int;
namespace lc {
class Button;
class CanvasGroup;
class GameObject;
class Scrollbar;
class Text;
}  // namespace lc

class TitleSceneControl : public lc::Component {
 public:
  static lc::Ref<TitleSceneControl> Instance;

  lc::Ref<AudioBoy> bgmAB;
  lc::Ref<lc::GameObject> MainPanel;
  lc::Ref<TitleBackdrop> Backdrop;  ///< the world behind the menu, with the selected cat
  lc::Ref<lc::Text> MoneyText;
  lc::Ref<lc::Text> BestScoreText;  ///< the best distance, under the money
  // Settings.
  lc::Ref<lc::GameObject> SettingPanel;
  lc::Ref<lc::GameObject> MuteBtnPoint;   ///< shown while the sound is on
  lc::Ref<lc::GameObject> GhostBtnPoint;  ///< shown while the ghost is on
  lc::Ref<lc::Text> ProjectionTypeBtnText;
  lc::Ref<lc::Scrollbar> ProjectionSizeScrollBar;  ///< 0..1 over the projection's bounds
  lc::Ref<lc::Text> ProjectionSizeTex;
  lc::Ref<lc::Text> LanguageText;
  lc::Ref<lc::Text> LanguageBtnText;
  lc::Ref<lc::Text> OrientationBtnText;  ///< "横屏" or "竖屏", the orientation in force
  // Shop.
  lc::Ref<lc::GameObject> ShopPanel;
  lc::Ref<lc::Button> CatSkinBtn;
  lc::Ref<lc::Button> DogSkinBtn;
  lc::Ref<lc::GameObject> ShopSlotContent;   ///< lays the slots out in sibling order
  std::vector<lc::Ref<ShopSlot>> shopSlots;  ///< the slots of the current showing
  // Daily mission.
  lc::Ref<lc::CanvasGroup> MissionTipPanel;
  lc::Ref<lc::Text> MissionTipText;
  lc::Ref<lc::Text> DailyMissionBtnText;
  lc::Ref<lc::GameObject> DailyMissionCompleteIcon;
  bool isFadingMissionPanel = false;  ///< a tip display is running

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void OpenMainPanel(bool open);
  /// `MoneyText` = the money with no decimals; subscribed to the money-changed event.
  void FreshMoneyText(float money);
  /// `BestScoreText` = "最高纪录" with the best score to one decimal, in the current language.
  void FreshBestScoreText();

  // Settings.
  /// Shows the panel with the record's settings.
  void OpenSettingPanel();
  /// Hides the panel and saves, changed or not.
  void CloseSettingPanel();
  /// Toggles the play scene's sounds (the title music plays on either way).
  void MuteBtnFunction();
  /// Toggles the best run's ghost in later runs (saved with the best runs at once).
  void GhostBtnFunction();
  /// Toggles the projection the next run uses.
  void ChangeProjectionBtn();
  /// `fill` 0..1 over the current projection's bounds: its size or field of view.
  void SetProjectionSize(float fill);
  /// Sets the screen orientation from the save record and logs it.
  void FreshOrientation();
  /// Landscape to portrait; anything else to landscape. Stored in the record.
  void SwitchOrientation();
  /// The next (`right`) or previous language, wrapping round; every text follows at once.
  void ChangeLanugage(bool right);

  // Shop.
  void OpenShopPanel(bool trueOrNot);
  void OpenShopType(bool isCat);
  void ShowAllShopItemSlot(bool carOrDog);
  /// Each slot's state anew from the record; the slots keep their order.
  void FreshAllCatShopSlotStatus();
  void FreshAllDogShopSlotStatus();
  /// A "SkinSlot" from the pools under `slotContent`, of `type`, active and first in order.
  ShopSlot* GetSlot(lc::GameObject* slotContent, ShopSlotType type);

  // Daily mission.
  /// The button, the complete icon and the tip for the active mission.
  void FreshMissionBtn();
  /// Claims a reached mission, or shows the tip for 3 seconds (a new click starts it over).
  void ClickDailyMissionBtn();
  lc::Task MissionFadingPanel();
  lc::Task delayFreshLayout();

  /// Gives the music back, drops the player-data subscribers, clears the pools, loads the play
  /// scene.
  void StartGame();

  // Argument-free forms for the scene's buttons.
  void ShowMainPanel() { OpenMainPanel(true); }
  void OpenShop() { OpenShopPanel(true); }
  void CloseShop() { OpenShopPanel(false); }
  void OpenCatShop() { OpenShopType(true); }
  void OpenDogShop() { OpenShopType(false); }
  void NextLanguage() { ChangeLanugage(true); }
  void PreviousLanguage() { ChangeLanugage(false); }

 private:
  void FreshOrientationText();
  /// The projection's name, size and size bar in the settings panel.
  void FreshProjectionInfo();
  /// A pooled widget `name` under `parent`, at the parent's scale; none when it cannot be made.
  lc::GameObject* TakeWidget(const std::string& name, lc::GameObject* parent);
  void ShowReward(float reward);
  int tipDisplay_ = 0;  // the running tip display; a newer one ends the older
  int moneySubscription_ = 0;
  int missionSubscription_ = 0;
  float idleSeconds_ = 0;  // unscaled seconds on the main menu without a press
};
