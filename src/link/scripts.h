#pragma once

#include "link/linkstate.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace lnk {

// Step numbers with a meaning of their own.
inline constexpr int kStepLogin = 0;
inline constexpr int kStepLiveStatus = 1;
inline constexpr int kStepEventLog = 50;
inline constexpr int kStepEnd = 63;
inline constexpr int kEndUserAtKeypad = 250;
inline constexpr int kEndInvalidData = 251;
inline constexpr int kEndRemoteDisabled = 252;
inline constexpr int kEndNoAnswer = 253;
inline constexpr int kEndTimeout = 254;
inline constexpr int kEndBadPacket = 255;

// Command codes that are not page indexes.
inline constexpr int kCmdLiveStatus = 100;
inline constexpr int kCmdStop = 101;
inline constexpr int kCmdEventLog = 102;
inline constexpr int kCmdReadAll = 103;
inline constexpr int kCmdWriteAll = 104;
inline constexpr int kCmdTestRead = 105;
inline constexpr int kCmdTestWrite = 106;

// The live-status step always has seven parts.
inline constexpr int kLiveStatusParts = 7;

// The transfer script of a command code (the test scripts come from the link state); nothing for a
// code without a script.
std::optional<std::vector<uint8_t>> TransferScript(int code, const LinkState &state);

// One configuration step of the runner's table (steps 2..62).
struct StepInfo
{
    int parts = 0;
    QString label; // followed by the number of parts done
    int failureEnd = kEndTimeout;
};
// The table entry of a step 2..62; nothing for any other step.
std::optional<StepInfo> StepTable(int step);

// The message of an end step (63 and 250..255); `cloud` chooses the text of 253.
QString EndStepText(int endStep, bool cloud);

} // namespace lnk
