// Asset: anything loaded from the assets folder and found by a label (its folder: "Templates",
// "Audios", "Sprites", "Infos", "Scenes", "Models", "Animators") and a name (its file name
// without extension). Each kind of asset is a subclass with its own loader, registered with
// the asset store for its label.
#pragma once

#include <string>

#include "platform/core/Json.h"

namespace lc {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& name() const { return name_; }
  const std::string& label() const { return label_; }

 private:
  friend class AssetStore;
  std::string name_;
  std::string label_;
};

/// A JSON document as an asset: scenes and information assets (skin lists, the label table).
class JsonAsset : public Asset {
 public:
  json document;
};

}  // namespace lc
