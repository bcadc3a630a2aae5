// ClipCache: synthesised clips kept on disk between starts, so the game does not render every
// sound from its recipe again at each boot (most of a boot's work). A clip is filed under a hash
// of its recipe's text and of the synthesiser's build, so a changed recipe or a rebuilt
// synthesiser makes a new entry instead of reading a stale one. The folder is the user's cache
// (LANECAT_CACHE_DIR, else $XDG_CACHE_HOME/lanecat/clips, else ~/.cache/lanecat/clips), never
// the repository; without one nothing is kept. A damaged entry reads as missing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioSynth.h"

namespace lc {

class ClipCache {
 public:
  /// The folder entries go to; empty when there is none to use.
  static std::string Folder();
  /// The key of a recipe's text with this build of the synthesiser.
  static uint64_t Key(const std::string& recipeText);
  /// Reads the entry for `key` into `out`; false when there is none (or it is unreadable).
  static bool Read(uint64_t key, SynthResult& out);
  /// Writes the entry for `key` (whole or not at all); false when it could not.
  static bool Write(uint64_t key, const SynthResult& clip);
};

}  // namespace lc
