#include "platform/audio/ClipCache.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

#include "platform/core/Files.h"
#include "platform/core/Hash.h"

namespace lc {

namespace {

constexpr char kMagic[8] = {'L', 'C', 'C', 'L', 'I', 'P', '0', '1'};

}  // namespace

std::string ClipCache::Folder() {
  if (const char* dir = std::getenv("LANECAT_CACHE_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    return (std::filesystem::path(xdg) / "lanecat" / "clips").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (std::filesystem::path(home) / ".cache" / "lanecat" / "clips").string();
  return {};
}

std::string ClipCache::EntryPath(uint64_t key) {
  const std::string folder = Folder();
  if (folder.empty()) return {};
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.clip", static_cast<unsigned long long>(key));
  return (std::filesystem::path(folder) / name).string();
}

uint64_t ClipCache::Key(const std::string& recipeText) {
  const char* stamp = SynthesiserBuild();
  lc::Fnv1a h;
  h.Bytes(stamp, std::strlen(stamp));
  h.Bytes(recipeText.data(), recipeText.size());
  return h.value;
}

bool ClipCache::Read(const std::string& path, SynthResult& out) {
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char magic[sizeof kMagic];
  uint8_t seamless = 0;
  uint64_t count = 0;
  in.read(magic, sizeof magic);
  in.read(reinterpret_cast<char*>(&seamless), 1);
  in.read(reinterpret_cast<char*>(&count), sizeof count);
  if (!in || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || seamless > 1) return false;
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  const uint64_t header = sizeof kMagic + 1 + sizeof count;
  if (ec || size != header + count * sizeof(float)) return false;
  out.samples.resize(count);
  in.read(reinterpret_cast<char*>(out.samples.data()),
          static_cast<std::streamsize>(count * sizeof(float)));
  if (!in) return false;
  out.seamless = seamless != 0;
  return true;
}

bool ClipCache::Write(const std::string& path, const SynthResult& clip) {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // Written aside and moved into place, so a reader never sees half an entry; aside under a name
  // of this writer's own, as two games (or a worker and the game) may write one entry at once.
  static std::atomic<unsigned> writes{0};
  const std::string part =
      path + ".part" + std::to_string(::getpid()) + "-" + std::to_string(++writes);
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const uint8_t seamless = clip.seamless ? 1 : 0;
    const uint64_t count = clip.samples.size();
    out.write(kMagic, sizeof kMagic);
    out.write(reinterpret_cast<const char*>(&seamless), 1);
    out.write(reinterpret_cast<const char*>(&count), sizeof count);
    out.write(reinterpret_cast<const char*>(clip.samples.data()),
              static_cast<std::streamsize>(count * sizeof(float)));
    if (!out) {
      out.close();
      std::filesystem::remove(part, ec);
      return false;
    }
  }
  std::filesystem::rename(part, path, ec);
  if (ec) std::filesystem::remove(part, ec);
  if (!ec) Files::StoreWrites();
  return !ec;
}

}  // namespace lc
