/*
 * Makes the test program wait for ImageSlots' workers.
 */
#include "support/WorkersDrained.h"

#include "render/ImageSlots.h"

namespace {

// Registered before main runs; GoogleTest deletes it.
[[maybe_unused]] ::testing::Environment* const kDrained =
    ::testing::AddGlobalTestEnvironment(new WorkersDrained<&ImageSlots::RunningWorkers>);

} // namespace
