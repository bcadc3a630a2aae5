#include "platform/audio/ClipCache.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

#include "platform/core/Files.h"
#include "platform/core/Hash.h"

namespace lc {

namespace {

constexpr char kMagic[8] = {'L', 'C', 'C', 'L', 'I', 'P', '0', '1'};
constexpr size_t kHeader = sizeof kMagic + 1 + sizeof(uint64_t);  // magic, seamless, count

}  // namespace

std::string ClipCache::Folder() {
  // A variable set to an empty string counts as unset, so the next choice is tried; this override
  // is used as it stands, with no subfolder added.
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
  // Sixteen zero-padded hex digits, so key 255 becomes 00000000000000ff.clip.
  std::snprintf(name, sizeof name, "%016llx.clip", static_cast<unsigned long long>(key));
  return (std::filesystem::path(folder) / name).string();
}

uint64_t ClipCache::Key(const std::string& recipeText) {
  const char* stamp = SynthesiserBuild();
  lc::Fnv1a h;
  // The build stamp goes in before the recipe; changing that order would give other keys and leave
  // earlier entries unread.
  h.Bytes(stamp, std::strlen(stamp));
  h.Bytes(recipeText.data(), recipeText.size());
  return h.value;
}

// Both ways in one piece through stdio: a stream's small buffer would cut a long clip into
// hundreds of calls, each dear where the files live in the browser's memory.
bool ClipCache::Read(const std::string& path, SynthResult& out) {
  if (path.empty()) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in) return false;
  std::setvbuf(in.get(), nullptr, _IONBF, 0);
  char header[kHeader];
  if (std::fread(header, 1, kHeader, in.get()) != kHeader ||
      std::memcmp(header, kMagic, sizeof kMagic) != 0)
    return false;
  const uint8_t seamless = uint8_t(header[sizeof kMagic]);
  uint64_t count = 0;
  std::memcpy(&count, header + sizeof kMagic + 1, sizeof count);
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || seamless > 1 || size != kHeader + count * sizeof(float)) return false;
  out.samples.resize(count);
  if (std::fread(out.samples.data(), sizeof(float), count, in.get()) != count) return false;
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
    char header[kHeader];
    const uint64_t count = clip.samples.size();
    std::memcpy(header, kMagic, sizeof kMagic);
    header[sizeof kMagic] = clip.seamless ? 1 : 0;
    std::memcpy(header + sizeof kMagic + 1, &count, sizeof count);
    FILE* out = std::fopen(part.c_str(), "wb");
    if (!out) return false;
    std::setvbuf(out, nullptr, _IONBF, 0);
    const bool written = std::fwrite(header, 1, kHeader, out) == kHeader &&
                         std::fwrite(clip.samples.data(), sizeof(float), count, out) == count;
    if (std::fclose(out) != 0 || !written) {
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
