// The network and reporting sections, all on the installation's master record:
//
//   51  network module and cloud (7 parts): access code, user name, cloud name, URL, the local
//       addresses with the DHCP, notification and cloud switches, the system name, the token
//   53  GPRS data connection (4 parts): enable and network mode, user name, password, APN
//   54  monitoring receiver (4 parts): timeout, address, port, ID
//   55  network reporting receivers (6 parts): session timeout, coding, the two protocols,
//       addresses, ports, the SMS backup number
//   56  communication priority (1 part): the channels tried first to fourth
//
// Every part is 64 bytes, decoded as it arrives. Step-51 texts skip 0x00 bytes on a read and go out
// as their low bytes and one 0x00; texts of 53..55 end at the first 0x00. A text never fills a whole
// part: at most 63 characters go out, then the terminator. Addresses are dotted IPv4 texts sent as
// four bytes, first octet first; a text that is no address fails the write (DATACORRUPT).
//
//   lnk::network::RegisterNetworkSections(registry);
//
// The access code, the token and the GPRS password (51 parts 0 and 6, 53 part 2) never show in the
// frame trace, in either direction.
#pragma once

#include "link/codec.h"

namespace lnk::network {

inline constexpr int kNetworkStep = 51;
inline constexpr int kGprsStep = 53;
inline constexpr int kMonitorStep = 54;
inline constexpr int kReportingStep = 55;
inline constexpr int kPriorityStep = 56;
inline constexpr int kNetworkPartLength = 64;

class NetworkSectionCodec : public SectionCodec
{
  public:
    explicit NetworkSectionCodec(int step);

    int PartCount() const override;
    int PartLength(int) const override { return kNetworkPartLength; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override;
    TraceMask SecretData(int part, bool received) const override;
    QStringList NonSurvivingFields() const override;

    void Decode(CodecContext &ctx) override;
    void Encode(CodecContext &ctx, std::span<uint8_t> data) override;

  private:
    int step_;
};

// Registers the codecs of sections 51, 53, 54, 55 and 56.
void RegisterNetworkSections(CodecRegistry &registry);

} // namespace lnk::network
