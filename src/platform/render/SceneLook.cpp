// Registration and lookup of the scene-wide Light and RenderSettings components.
#include <algorithm>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace lc {

namespace {
// Each instantiation has its own static list, so lights and settings never mix, and it is built on
// first call, before anything can be pushed to it. The pointers do not own their components, so an
// entry must be erased before its component dies.
template <class T>
std::vector<T*>& Enabled() {
  static std::vector<T*> list;
  return list;
}
}  // namespace

// The light enabled longest wins: with A then B enabled this gives A, and disabling and
// re-enabling A puts it behind B. Callers must handle null when none is enabled.
Light* Light::main() { return Enabled<Light>().empty() ? nullptr : Enabled<Light>().front(); }
void Light::OnEnable() { Enabled<Light>().push_back(this); }
void Light::OnDisable() { std::erase(Enabled<Light>(), this); }

RenderSettings* RenderSettings::main() {
  return Enabled<RenderSettings>().empty() ? nullptr : Enabled<RenderSettings>().front();
}
void RenderSettings::OnEnable() { Enabled<RenderSettings>().push_back(this); }
// Erasing keeps the order of the rest, so the next oldest becomes main.
void RenderSettings::OnDisable() { std::erase(Enabled<RenderSettings>(), this); }

}  // namespace lc

LC_REGISTER_COMPONENT(lc::Light, "Light",
                      .Field("color", &lc::Light::color).Field("intensity", &lc::Light::intensity))
LC_REGISTER_COMPONENT(lc::RenderSettings, "RenderSettings",
                      .Field("ambientColor", &lc::RenderSettings::ambientColor)
                          .Field("fog", &lc::RenderSettings::fog)
                          .Field("fogColor", &lc::RenderSettings::fogColor)
                          .Field("fogStart", &lc::RenderSettings::fogStart)
                          .Field("fogEnd", &lc::RenderSettings::fogEnd)
                          .Field("shadowStrength", &lc::RenderSettings::shadowStrength)
                          .Field("shadowMap", &lc::RenderSettings::shadowMap)
                          .Field("shadowDistance", &lc::RenderSettings::shadowDistance))
