#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"

namespace lc {

void AudioSystem::Register(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
    sources_.push_back(&source);
}
void AudioSystem::Unregister(AudioSource& source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}
void AudioSystem::Started(AudioSource&) {}
void AudioSystem::Stopped(AudioSource&) {}

void AudioSystem::LateFrame(float, float unscaledDt) {
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Advance(unscaledDt);
}

}  // namespace lc
