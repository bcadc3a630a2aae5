// PickUpNote: a pick-up the cat took this frame, told to whatever keeps the run's trace (the
// play scene's tracer, for the simulator's per-frame lines). The tracer defines it; while no
// play scene has one the note is dropped.
#pragma once

#include "common/ItemType.h"

void NotePickedUp(ItemType type);
