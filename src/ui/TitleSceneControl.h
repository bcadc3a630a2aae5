// TitleSceneControl: the controller of the title scene, where the game opens after loading and
// where the player comes back to from a run. It plays the title music, sets the saved screen
// orientation, shows the money and starts a game. The settings panel, the daily-mission button
// and the shop join it as their parts of the title menu are built.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class AudioBoy;
namespace lc {
class Text;
}

class TitleSceneControl : public lc::Component {
 public:
  static lc::Ref<TitleSceneControl> Instance;

  lc::Ref<AudioBoy> bgmAB;
  lc::Ref<lc::Text> MoneyText;

  void Awake() override;
  void OnDestroy() override;

  /// `MoneyText` = the money with no decimals; subscribed to the money-changed event.
  void FreshMoneyText(float money);
  /// Sets the screen orientation from the save record and logs it.
  void FreshOrientation();
  /// Gives the music back, drops the player-data subscribers, clears the pools, loads the play
  /// scene.
  void StartGame();
};
