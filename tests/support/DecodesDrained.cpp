#include "support/WorkersDrained.h"

#include "app/Process.h"

namespace {

// Above the slots, the workers are counted through the app.
[[maybe_unused]] ::testing::Environment* const kDrained =
    ::testing::AddGlobalTestEnvironment(new WorkersDrained<&RunningDecodes>);

} // namespace
