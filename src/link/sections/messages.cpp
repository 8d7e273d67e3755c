#include "link/sections/messages.h"

#include "dataset/dataset.h"
#include "link/sections/sectioncodes.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/picklists.h"

#include <memory>

namespace lnk::messages {

namespace {

constexpr std::size_t kPartLength = std::size_t(kSlot) * kSlotsPerPart;
constexpr int kSlots = kParts * kSlotsPerPart; // 188: the last one carries no message

// A cursor of the message list of its own, in _ID order.
std::unique_ptr<ds::Dataset> ById(ds::Dataset &messages)
{
    std::unique_ptr<ds::Dataset> c = messages.clone(false);
    c->setIndexFieldNames(QStringLiteral("_ID"));
    return c;
}

ds::Field &Text(ds::Dataset &d)
{
    return d.fieldByName(QStringLiteral("_Messaggio"));
}

} // namespace

std::vector<ds::Dataset *> MessageListCodec::TouchedDatasets(TDM &dm) const
{
    // A stored text reaches the message words of zones, outputs, partitions and groups (the store's
    // message rule): their views rest too while the whole list is stored, and reset once at the end
    // instead of once for every message.
    return {&dm.CDSet_Messaggi, &dm.CDSet_Ingressi, &dm.CDSet_Uscite, &dm.CDSet_Parziali, &dm.CDSet_Group};
}

void MessageListCodec::Decode(CodecContext &ctx)
{
    // Gather the parts; nothing is stored before the last one is in.
    const std::span<uint8_t> slot = ctx.PartSlot(kPartLength);
    const auto reply = SubArea(ctx.Reply(), 0, kPartLength);
    std::copy(reply.begin(), reply.end(), slot.begin());
    if (ctx.part == kParts - 1) {
        ds::Dataset &messages = ctx.dm.CDSet_Messaggi;
        if (messages.active()) {
            const std::span<const uint8_t> image = ctx.Scratch(0, std::size_t(kParts) * kPartLength);
            const std::unique_ptr<ds::Dataset> c = ById(messages);
            // Renumbering moves the records in the _ID order: walk the order as it was at the start.
            std::vector<ds::RecordId> order;
            for (c->first(); !c->eof(); c->next())
                order.push_back(c->bookmark());
            int number = 0;
            for (const ds::RecordId id : order) {
                if (number >= kSlots - 1) break; // no slot for it: the record stays as it is
                if (!c->gotoBookmark(id)) continue;
                c->edit();
                c->fieldByName(QStringLiteral("_ID")).setInteger(number);
                Text(*c).setString(SlotText(image, std::size_t(number) * kSlot, kSlot));
                if (c->state() == ds::DatasetState::Edit) c->post();
                ++number;
            }
            RefillVocabulary(ctx.dm);
        }
    }
    // The text changes above flag the list as changed; the list is the panel's now.
    ctx.state.MessageListSynced = true;
}

void MessageListCodec::Encode(CodecContext &ctx, std::span<uint8_t> data)
{
    Fill(data, 0);
    ds::Dataset &messages = ctx.dm.CDSet_Messaggi;
    if (messages.active()) {
        const std::unique_ptr<ds::Dataset> c = ById(messages);
        for (int k = 0; k < kSlotsPerPart; ++k) {
            const int recNo = kSlotsPerPart * ctx.part + k + 1;
            if (recNo > NumMessaggi || recNo >= kSlots) continue;
            if (!GoToRecord(*c, recNo)) continue; // fewer records than slots: the slot stays zero
            PutSlotText(data, std::size_t(k) * kSlot, kSlot, Text(*c).asString());
        }
    }
    // Set before the exchange, whatever it gives.
    ctx.state.MessageListSynced = true;
}

void RefillVocabulary(TDM &dm)
{
    ds::Dataset &messages = dm.CDSet_Messaggi;
    if (!messages.active()) return;
    QStringList words;
    const std::unique_ptr<ds::Dataset> c = ById(messages);
    for (c->first(); !c->eof(); c->next())
        words << Text(*c).asString();
    SetVocabularyList(words);
}

void RegisterMessageListSection(CodecRegistry &registry)
{
    registry.Register(kStep, std::make_unique<MessageListCodec>());
}

} // namespace lnk::messages
