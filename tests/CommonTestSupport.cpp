// What the test programs above the platform add to the shared test support: each message
// recording starts as a new game does, and every fault may show its message again.
#include "TestSupport.h"

#include "common/FaultMessages.h"

namespace {

[[maybe_unused]] const bool kForgetsShownFaults = (testsupport::OnEachRecording(ForgetShownFaults), true);

} // namespace
