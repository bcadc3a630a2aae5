#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace lc {
namespace {
struct LogState {
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  bool echo = true;
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // One line per thread, reused: a game that logs as it plays (missions, deaths) keeps to the
  // memory of its longest line. A sink that keeps lines copies them; a line logged from inside
  // a sink gets a line of its own.
  thread_local LogLine reused{LogLevel::Info, {}};
  thread_local int depth = 0;
  LogLine nested{level, {}};
  LogLine& line = depth == 0 ? reused : nested;
  line.level = level;
  line.text.assign(text);
  if (s.echo)
    std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info]",
                 line.text.c_str());
  ++depth;
  for (size_t i = 0; i < s.sinks.size(); ++i) s.sinks[i].second(line);
  --depth;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  s.sinks.emplace_back(s.nextId, std::move(sink));
  return s.nextId++;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](auto& e) { return e.first == id; }),
              sinks.end());
}

void Log::SetEcho(bool echo) { State().echo = echo; }

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(text) != std::string::npos;
  });
}
bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}
int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.text.find(text) != std::string::npos;
  }));
}

}  // namespace lc
