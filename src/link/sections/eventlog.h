// Section 50, the panel's memory of events: up to 143 blocks of 63 bytes (seven records of nine
// bytes each), gathered in the link's event buffer and turned into the rows of CDSet_Log when the
// memory ends (a block with two or more empty records, or the last block).
//
//   lnk::eventlog::RegisterEventLogSection(registry);
//   link.RecicleCommand(lnk::kCmdEventLog, false); // login, live status, the log
//
// The request names its block in DATA (COMMAND1 is 0). The buffer is cleared when block 0 is asked
// for, so nothing of an earlier read (perhaps of another panel) survives. The rebuild reads the
// object names through cursors of its own: no looked-up dataset moves or changes its filter. The
// log keeps its index order and lands on its first row. The section has no write.
#pragma once

#include "link/codec.h"

#include <QString>

#include <cstdint>
#include <span>

namespace lnk::eventlog {

inline constexpr int kStep = 50;
inline constexpr int kBlocks = 143;
inline constexpr int kBlockLength = 63;
inline constexpr int kRecordLength = 9;
inline constexpr int kRecords = kBlocks * kBlockLength / kRecordLength; // 1001

inline const QString kEndOfMemoryText = QStringLiteral("----------- END MEMORY -----------");

// The category text of `_Categoria1`.
QString CategoryText(int category);
// The event text of event id 1..127 (empty for any other id).
QString EventText(int id);

// Appends every record of the buffer to CDSet_Log (emptied first, range and filter off) until the
// first record whose date cannot be encoded; the log then stands on its first row.
void RebuildLog(TDM &dm, std::span<const uint8_t> buffer);

class EventLogCodec : public SectionCodec
{
  public:
    int PartCount() const override { return kBlocks; }
    int PartLength(int) const override { return kBlockLength; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override;
    bool WriteExchanges() const override { return false; }
    // The log lands on its first row after a rebuild; the looked-up datasets never move.
    bool RestoresPositions() const override { return false; }
    void BeforeStep(CodecContext &ctx) override;
    std::vector<uint8_t> ReadRequest(const CodecContext &ctx) const override;
    uint8_t RequestPart(int) const override { return 0; }
    void Decode(CodecContext &ctx) override;
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override;
};

void RegisterEventLogSection(CodecRegistry &registry);

} // namespace lnk::eventlog
