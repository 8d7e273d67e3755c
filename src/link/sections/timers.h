// The week timer sections: the time of each timer of each day (42), what each timer does to each
// partition (43), user (44) and output (45), the holiday date ranges with the warning time (46) and
// which holiday ranges suspend each timer (47).
//
//   lnk::timers::RegisterTimerSections(link.Registry());
//
// The timers live four levels deep (day, timer, link rows; the holiday ranges beside the days). The
// sections reach a timer's links by moving the day and timer cursors, and the frame puts every
// level back on its row afterwards, also after a failure. Rows beyond the bytes of a section (a
// ninth timer or partition, a 65th user, an output _ID above 17) are skipped.
#pragma once

#include "link/codec.h"

#include <cstdint>
#include <optional>

class QString;

namespace lnk::timers {

inline constexpr int kDays = 7;          // days the sections carry
inline constexpr int kCarriedTimers = 4; // timers of sections 42, 44 and 45
inline constexpr int kTimersPerDay = 8;  // timers of sections 43 and 47
inline constexpr int kHolidayRanges = 8; // ranges of section 46
inline constexpr int kWarningByte = 32;  // warning time in section 46
inline constexpr int kOutputLinks = 17;  // outputs of section 45

// Link codes of sections 43 to 45: "DESHABILITADO" 0x30, "HABILITADO" 0x31, anything else 0x2D.
uint8_t LinkCode(const QString &onOff);
// The EnableStateList item of a link byte: 0x30 and 0x31 their items, any other byte "NO ASIGNADO".
QString LinkText(uint8_t code);

// The (day, timer) of a part of sections 44 and 45 (both 1-based) and whether the part carries
// anything (timers 1..4 only).
struct DayTimer
{
    int day;
    int timer;
    bool carried;
};
DayTimer PartDayTimer(int part);

class TimerSectionCodec : public SectionCodec
{
  public:
    // `step` is one of 42 to 47.
    explicit TimerSectionCodec(int step) : step_(step) {}

    int PartCount() const override;
    int PartLength(int part) const override;
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override;

    void Decode(CodecContext &ctx) override;
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override;

  private:
    int step_;
};

// Registers the codecs of sections 42 to 47.
void RegisterTimerSections(CodecRegistry &registry);

} // namespace lnk::timers
