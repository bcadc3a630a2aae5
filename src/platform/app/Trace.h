// Trace: the simulator's per-frame record (JSON Lines). The engine part writes frame, time,
// scene and the frame's log lines; game code adds its own sections (the run's state) with
// writers registered here, so the simulator needs no knowledge of the game.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Json.h"

namespace lc {

/// Adds fields to a frame's trace object; called once per frame after the frame has run.
using TraceWriter = std::function<void(ordered_json& frame)>;

/// Registers a writer for the life of the process; `name` keeps one writer per name.
void SetTraceWriter(const std::string& name, TraceWriter writer);
void ForEachTraceWriter(const std::function<void(const TraceWriter&)>& visit);

}  // namespace lc
