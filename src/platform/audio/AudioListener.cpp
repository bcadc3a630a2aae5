/*
 * Tells the audio system which listener is in use, handing the component over when it is enabled
 * and withdrawing it when disabled.
 */
#include "platform/audio/AudioListener.h"

#include "platform/app/Engine.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/AudioSystem.h"

namespace lc {

void AudioListener::OnEnable() { Engine::Get().System<AudioSystem>().SetListener(*this); }

void AudioListener::OnDisable() {
  if (auto* s = Engine::Get().FindSystem<AudioSystem>()) s->ClearListener(*this);
}

}  // namespace lc

LC_REGISTER_COMPONENT(lc::AudioListener, "AudioListener", )
