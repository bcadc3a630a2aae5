// Files: the persistent data folder (where the save lives) and whole-file text I/O. Writes are
// atomic: a temporary file of its own name in the same folder is written, synced and renamed
// over the target, and the folder is synced after the rename, so neither a crash nor a second
// writer on the same folder ever leaves a reader an empty or torn file.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace lc {

class Files {
 public:
  /// The persistent data folder; set by the application (a flag, a setting or SDL's preference
  /// path). Created on first write if missing.
  static const std::string& PersistentDataPath();
  static void SetPersistentDataPath(const std::string& path);
  /// The platform's per-user data folder for the game (SDL's preference path), created if
  /// missing; the current folder when the platform has none.
  static std::string UserDataPath(const std::string& org, const std::string& app);
  static std::string Join(const std::string& folder, const std::string& name);

  static bool Exists(const std::string& path);
  /// Reads the whole file; on failure returns false and puts the reason in `error`. A file
  /// larger than `maxBytes` is refused unread.
  static bool ReadAllText(const std::string& path, std::string& out, std::string& error,
                          size_t maxBytes = std::numeric_limits<size_t>::max());
  /// Writes the whole file atomically; on failure returns false and puts the reason in `error`.
  static bool WriteAllText(const std::string& path, const std::string& text, std::string& error);
  /// Renames `from` to `to`, replacing `to`. False with a reason on failure.
  static bool Move(const std::string& from, const std::string& to, std::string& error);

  /// In the browser build, has the page store what was written in the folders it keeps in
  /// IndexedDB (the preference path, the clip cache), which it read back before the game
  /// started; every write here calls it after the file is in place. Does nothing elsewhere, nor
  /// on a page that keeps no folder (the test runner under node).
  static void StoreWrites();
};

}  // namespace lc
