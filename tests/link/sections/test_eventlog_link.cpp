// The event-log section over the panel emulator's pseudo-terminal: the request frames, where the
// read stops and the runner's last progress line, and a shorter read after a full one.
#include "emulator/eventlogimage.h"
#include "emulator/hexbytes.h"
#include "emulator/linkfixture.h"
#include "link/scripts.h"
#include "link/sections/eventlog.h"
#include "link/sections/sections.h"
#include "store/factorydefaults.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace lnk;
using emu::EventRecord;

namespace {

class EventLogLink : public emu::SectionLinkFixture
{
  protected:
    void SetUp() override
    {
        StartSections(PanelModelLT560, [this](CodecRegistry &r) { RegisterSections(r, dm); });
    }

    // The blocks the panel was asked for, in order.
    std::vector<int> BlocksAsked() const
    {
        std::vector<int> blocks;
        for (const emu::Request &r : panel.Requests())
            if (r.Step() == eventlog::kStep) blocks.push_back(r.data.empty() ? -1 : r.data[0]);
        return blocks;
    }

    static std::vector<int> Range(int first, int last)
    {
        std::vector<int> v;
        for (int i = first; i <= last; ++i)
            v.push_back(i);
        return v;
    }
};

EventRecord Event(int n)
{
    return {uint8_t(1 + n % 127), 0, uint8_t(n % 24), uint8_t(n % 60), uint8_t(1 + n % 28), 3, 24, 7, 0x01};
}

std::vector<EventRecord> Events(int count, int from = 0)
{
    std::vector<EventRecord> v;
    for (int i = 0; i < count; ++i)
        v.push_back(Event(from + i));
    return v;
}

} // namespace

TEST_F(EventLogLink, RequestsNameTheirBlockInData)
{
    emu::ServeEventLog(panel, Events(60));
    for (int b = 0; b <= 130; ++b)
        ASSERT_EQ(link.codec().LogIn(eventlog::kStep, uint8_t(b), false), TError::LOGINADMIN) << b;
    const auto requests = panel.Requests();
    ASSERT_EQ(requests.size(), 131u);
    EXPECT_EQ(emu::HexText(requests[5].raw), "02 00 01 00 32 05 62 03");
    EXPECT_EQ(emu::HexText(requests[130].raw), "02 00 01 00 32 82 5D 03");
    // A block past the last is refused unsent; the section has no write.
    panel.ClearRequests();
    EXPECT_EQ(link.codec().LogIn(eventlog::kStep, 143, false), TError::DATACORRUPT);
    EXPECT_EQ(link.codec().LogIn(eventlog::kStep, 0, true), TError::LOGINADMIN);
    EXPECT_TRUE(panel.Requests().empty());
}

TEST_F(EventLogLink, WhereTheReadStops)
{
    const auto two = [] {
        auto v = Events(7 + 5); // block 1 holds five events and two empty records
        return v;
    }();
    std::vector<EventRecord> oneEmpty = Events(7 + 6); // block 1: six events and one empty record
    std::vector<EventRecord> oneIdZero = Events(14);
    oneIdZero[3].id = 0; // an id-0 record inside block 0 with a date: alone it does not end the read
    struct Case
    {
        const char *name;
        std::vector<EventRecord> records;
        std::vector<int> blocks;
        int rows;
    };
    const std::vector<Case> cases{
        {"all zeros", {}, {0}, 1},
        {"five events then zeros", Events(5), {0}, 5},
        {"two empty records in block 1", two, {0, 1}, 12},
        {"one empty record in block 1", oneEmpty, {0, 1, 2}, 13},
        {"one id-0 record in block 0", oneIdZero, {0, 1, 2}, 14},
        {"the whole memory", Events(1001), Range(0, 142), 1001},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        emu::ServeEventLog(panel, c.records);
        panel.ClearRequests();
        view.allProgressLines.clear();
        ASSERT_EQ(Run(kCmdEventLog), 63);
        EXPECT_EQ(BlocksAsked(), c.blocks);
        EXPECT_EQ(dm.CDSet_Log.recordCount(), c.rows);
        ASSERT_FALSE(view.allProgressLines.isEmpty());
        const QStringList lines = view.allProgressLines.filter(QStringLiteral("Log Eventos"));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.last(), QStringLiteral("Log Eventos Part:  143  ........Ok"));
    }
}

// Nothing of a longer earlier read survives a shorter one from another panel.
TEST_F(EventLogLink, AShortReadAfterAFullOneKeepsNothingOfIt)
{
    emu::ServeEventLog(panel, Events(1001));
    ASSERT_EQ(Run(kCmdEventLog), 63);
    ASSERT_EQ(dm.CDSet_Log.recordCount(), 1001);

    std::vector<EventRecord> other = Events(3, 500);
    emu::ServeEventLog(panel, other);
    ASSERT_EQ(Run(kCmdEventLog), 63);
    EXPECT_EQ(dm.CDSet_Log.recordCount(), 3);
    QList<int> ids;
    for (dm.CDSet_Log.first(); !dm.CDSet_Log.eof(); dm.CDSet_Log.next())
        ids << dm.CDSet_Log.fieldByName("_ID").asInteger();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int>{0, 1, 2}));
    EXPECT_TRUE(std::all_of(link.State().EventLog.begin() + 63, link.State().EventLog.end(),
                            [](uint8_t b) { return b == 0; }));
}

TEST_F(EventLogLink, AFailedBlockIsRetriedAndThenFailsTheStep)
{
    emu::ServeEventLog(panel, Events(20));
    panel.Inject({emu::FaultKind::Silence, eventlog::kStep, 1, 0, 0, 4, false, -1, -1, 1});
    ASSERT_EQ(Run(kCmdEventLog), 63);
    EXPECT_EQ(BlocksAsked(), (std::vector<int>{0, 1, 1, 2, 3}));
    EXPECT_EQ(dm.CDSet_Log.recordCount(), 20);

    panel.Inject({emu::FaultKind::Status, eventlog::kStep, -1, 0x00, 0, 4, false, -1, -1, 2});
    EXPECT_NE(Run(kCmdEventLog), 63);
    panel.ClearFaults();
}
