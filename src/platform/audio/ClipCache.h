// ClipCache: synthesised clips kept on disk between starts, so the game does not render every
// sound from its recipe again at each boot (most of a boot's work). A clip is filed under a hash
// of its recipe's text and of the synthesiser's build, so a changed recipe or a rebuilt
// synthesiser makes a new entry instead of reading a stale one. The folder is the user's cache
// (LANECAT_CACHE_DIR, else $XDG_CACHE_HOME/lanecat/clips, else ~/.cache/lanecat/clips), never
// the repository; without one nothing is kept. A damaged entry reads as missing. Reading and
// writing an entry touch only that file, so a worker thread may do them; finding the folder
// reads the environment, which is for the game's thread.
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
  /// The file of the entry for `key`; empty when there is no folder to keep entries in.
  static std::string EntryPath(uint64_t key);
  /// Reads the entry at `entry` into `out`; false when there is none (or it is unreadable).
  static bool Read(const std::string& entry, SynthResult& out);
  /// Writes the entry at `entry` (whole or not at all); false when it could not.
  static bool Write(const std::string& entry, const SynthResult& clip);
};

}  // namespace lc
