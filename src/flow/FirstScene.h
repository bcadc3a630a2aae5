// FirstScene: the controller of the boot scene. On creation it brings up the three
// process-wide managers (resources, player data, localisation) in that order; the resource
// manager's loading fills the progress bar and text and, once every asset has loaded, calls
// AfterLoad, which opens the title scene, sets the frame-rate target to 60 and, once the title
// has been drawn, starts building the ground areas' navigation meshes and making the clips'
// samples in the background.
#pragma once

#include "platform/core/Component.h"

namespace lc {
class Image;
class Text;
}  // namespace lc

class ResControl;
class InfoMgr;
class LanguageControl;

class FirstScene : public lc::Component {
 public:
  lc::Ref<ResControl> res;
  lc::Ref<InfoMgr> info;
  lc::Ref<LanguageControl> language;
  lc::Ref<lc::Image> slider;  ///< loading progress bar
  lc::Ref<lc::Text> loadingText;

  void Awake() override;
  /// Called back by the resource manager when every asset has loaded.
  void AfterLoad();
};
