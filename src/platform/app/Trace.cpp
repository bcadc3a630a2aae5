/*
 * Keeps the trace writers in one map by name and visits them in name order.
 */
#include "platform/app/Trace.h"

#include <map>

namespace lc {
namespace {
// Built on first use, so a writer can be registered even during static initialisation.
std::map<std::string, TraceWriter>& Writers() {
  static std::map<std::string, TraceWriter> writers;
  return writers;
}
}  // namespace

void SetTraceWriter(const std::string& name, TraceWriter writer) {
  if (writer)
    Writers()[name] = std::move(writer);
  else
    Writers().erase(name);
}

void ForEachTraceWriter(const std::function<void(const TraceWriter&)>& visit) {
  for (auto& [name, writer] : Writers()) visit(writer);
}

}  // namespace lc
