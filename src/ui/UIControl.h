// UIControl: the in-play interface, one per play scene. It shows the cat's power, extra power
// and hunger bars, the score, money, difficulty title (and, for developers, the frame rate);
// pops coins and the hiss portrait; forwards the run and hiss buttons to the cat; runs the
// pause menu (restart, back to the title, the questionnaire, camera projection settings); and
// holds the death screen with its talking cat and its replay of the run, the first-game
// tutorial and the daily-mission panel.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/tasks/Task.h"
#include "roles/CatPanel.h"
#include "roles/RunInterface.h"

namespace lc {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Input;
class Slider;
class Text;
}  // namespace lc

class AudioBoy;
class InfoMgr;

// It plays the in-play interface's part for the run (RunInterface) and for the cat (CatPanel).
class UIControl : public lc::Component, public RunInterface, public CatPanel {
 public:
  /// The live interface of the current play scene.
  static lc::Ref<UIControl> instance;
  /// A developer switch: the frame-rate counter shows only while it is on (off for players).
  static bool showFrameRate;

  lc::Ref<lc::GameObject> MenuMask;    ///< dims the game behind menus and the death screen
  lc::Ref<lc::GameObject> ResultList;  ///< the death screen body
  lc::Ref<lc::GameObject> MenuList;    ///< the pause menu
  lc::Ref<lc::Text> ChangeProjectionBtnText;
  lc::Ref<lc::Text> CameraSizeText;
  lc::Ref<lc::Slider> CameraSizeSlider;  ///< 0..1 over the record's range
  lc::Ref<lc::Text> CurrentScoreText;
  lc::Ref<lc::Text> ScoreText;    ///< the talking cat's speech
  lc::Ref<lc::Animator> Popcat;   ///< the talking cat: triggers "Speak" and "Idle"
  lc::Ref<lc::Image> HaQiCdFill;  ///< hiss cooldown, handed to the cat at birth
  lc::Ref<lc::Image> Avatar;      ///< the hiss portrait
  lc::Ref<lc::GameObject> AcclerationBtn;
  lc::Ref<lc::GameObject> HaQiBtn;
  lc::Ref<lc::Text> MoneyText;
  lc::Ref<lc::GameObject> WenJuan;  ///< the questionnaire button
  lc::Ref<lc::Text> FPSText;
  lc::Ref<lc::GameObject> DemoLabel;  ///< "演示", shown while the title's demo plays
  lc::Ref<lc::GameObject> ReplayLabel;     ///< "回放", shown while a replay of the run plays
  lc::Ref<lc::GameObject> WatchReplayBtn;  ///< the death screen's "观看回放"
  /// Under the replay's label: held (a finger, the mouse, or the run button's key or pad
  /// button, which its badge names) to watch faster. Not a widget button: the replayed run's
  /// own touches must never land on it.
  lc::Ref<lc::Image> FastForwardBtn;
  lc::Ref<lc::Text> FastForwardText;  ///< "按住快进", or the speed while going fast
  lc::Ref<lc::GameObject> FPSPanel;   ///< the frame-rate counter's backing
  lc::Ref<lc::GameObject> StickZone;  ///< where a finger grabs the on-screen joystick
  lc::Ref<lc::CanvasGroup> MissionInfoPart;
  lc::Ref<lc::Text> MissionDescription;
  lc::Ref<lc::Image> MissionSliderFill;
  lc::Ref<lc::Text> MissionCompleteInfoText;
  lc::Ref<lc::Button> MissionCompleteBtn;
  lc::Ref<lc::Image> PowerSlider;
  lc::Ref<lc::Image> PowerSliderFill;
  lc::Ref<lc::Image> HungrySlider;
  lc::Ref<lc::Image> ColdSlider;
  lc::Ref<lc::Image> ExtraPowerSliderFill;
  lc::Ref<lc::GameObject> PowerIcon;
  lc::Ref<lc::GameObject> HungryIcon;
  lc::Ref<lc::GameObject> ColdIcon;
  lc::Ref<lc::GameObject> ExtraPowerIcon;
  lc::Ref<lc::Text> DifficultInfoText;
  lc::Ref<lc::GameObject> TutorialPanel;
  lc::Ref<lc::GameObject> TutorialPageContent;  ///< its children are the pages, in order
  lc::Ref<lc::GameObject> NextTutorialPageBtn;
  lc::Ref<lc::GameObject> PreviousTutorialPageBtn;
  lc::Ref<lc::GameObject> CloseTutorialPanelBtn;
  int TutorialNum = 0;
  lc::Ref<AudioBoy> TutorialMusic;  ///< the quiet loop under the tutorial while it is open
  /// The questionnaire page the pause menu opens, set in the play scene. While it is empty or
  /// an example address the questionnaire button stays hidden.
  std::string WenJuanUrl = "https://example.org/lanecat/questionnaire";

  /// Registers the interface (a second one destroys its object), follows the money and
  /// places the buttons for the screen orientation.
  void Init();
  void Update() override;

  /// Called by the cat every frame. Bars are 8 units per point, 60 high.
  void FreshStatusSlider(float MaxPower, float extraPowerPercent, float power, float Hungry,
                         float Cold) override;
  void FreshScore(float score) override;
  void FreshDifficultInfoText(const std::string& info, const glm::vec4& color) override;
  /// A pooled "Coin" number at the screen point of world position `pos`.
  void ShowCoin(float num, const glm::vec3& pos) override;
  void FreshMoneyText(InfoMgr* sender, float money);
  /// The hiss portrait pops out of the hiss button: grows to 1.8 times and fades over 0.3 s.
  void ShowAvatar() override;
  void HideMenu() override;
  /// HaQiCdFill, for the cat.
  lc::Image* HaQiCdFillImage() override;

  // Bound to widgets.
  void ShowMenu();
  void CloseMenu();
  void RestartGame();
  void BackToMenu();
  /// Plays the run just ended again from its start (RunReplay), when it is kept whole.
  void WatchReplay();
  void OpenWenJuan();
  void CatAcclerate(bool TrueOrNot);
  /// Press and release of the accelerate button, for the scene's button events.
  void PressAcclerate() { CatAcclerate(true); }
  void ReleaseAcclerate() { CatAcclerate(false); }
  void HaQi();
  void ChangeProjectionBtn();
  void SetCameraSize(float fill);
  void FreshProjectionSettingInfo();

  // Death screen, tutorial, mission panel.
  /// Waits 1500 ms, then shows the run's result, records it and saves.
  lc::Task ShowDead(std::string title);
  /// Types `fullText` into the speech, 70 ms a character; markup appears whole.
  lc::Task PopSpeak(std::string fullText);
  /// The death screen of a run whose replay was cut short: shown at once, `speech` whole,
  /// nothing counted again.
  void ShowKeptResult(const std::string& speech);
  /// A replay handed the game back: the death screen shows the record as it is now.
  void ReplayEnded();
  /// While a replay plays: its label and fast-forward button, saying how fast it goes (`speed`
  /// kept frames to a drawn one; 1 at the run's own pace), lit while faster; 0 hides them.
  void ShowReplay(int speed);
  /// Whether `pixel` (screen pixels from the top left) is on the fast-forward button.
  bool OnFastForward(glm::vec2 pixel) const;
  void OpenTutorial();
  void OpenTutorialPageByNum(int num);
  void ClickTutorialNextBtn(bool Next);
  void NextTutorialPage() { ClickTutorialNextBtn(true); }
  void PreviousTutorialPage() { ClickTutorialNextBtn(false); }
  void CloseTutorialPanel();
  /// The daily-mission panel of the death screen: the run's progress tweens up the bar and a
  /// reached mission offers "领取".
  void ShowMissionInfo();
  /// Bound to the panel's claim button: pays, fades the panel out and shows the next mission.
  void ClaimReward();

  void OnDestroy() override;

 private:
  static bool Showing(const lc::Ref<lc::GameObject>& panel);
  /// The death screen offers its replay while a whole run is kept and none is playing.
  void OfferReplay();
  /// Escape, Enter, R and a lost focus: the pause menu and the death screen's ways on.
  void ReadMenuKeys(const lc::Input& input);
  /// With a keyboard at hand, the tutorial pages name the keys.
  void TeachKeys();
  /// The joystick and the run and hiss buttons are drawn faint for a player on a keyboard or
  /// gamepad until a finger or the mouse first presses one of them.
  void FadeTouchControls(const lc::Input& input);
  static constexpr int kTouchControls = 3;
  lc::GameObject* TouchControl(int i) const;
  void PlaceBar(lc::Image* bar, lc::GameObject* icon, float value);
  lc::Task PopAvatar();
  bool touched_ = false;  // a finger or the mouse has pressed an on-screen control
  bool leaving_ = false;  // a restart or the way back to the title has begun
  int replaySpeed_ = -1;  // the speed the replay's controls show; -1: not yet shown
  int avatarPops_ = 0;    // a newer pop ends the running one
  int moneySubscription_ = 0;
  int fpsFrames_ = 0;  // frames and real seconds since the rate text last changed
  float fpsSeconds_ = 0;
};
