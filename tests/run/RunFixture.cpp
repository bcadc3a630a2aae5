/*
 * Registers CountingItem by name, so the fixture's item templates can create it.
 */
#include "run/RunFixture.h"

#include "platform/assets/ComponentRegistry.h"

LC_REGISTER_COMPONENT(lc::test::CountingItem, "CountingItem");
