// The one list of the fields that a whole installation written to the panel and read back into a
// new installation cannot give back, and why. It is built on what every section codec declares
// itself (SectionCodec::NonSurvivingFields) and adds what only the whole round trip shows: fields
// the panel has no place for, copies the store keeps of other records, values the panel fills in.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace lnk {
class CodecRegistry;
}

namespace rt {

struct LostField
{
    QString field;  // "dataset.field", or "dataset.*" for every field of a dataset
    QString reason; // why it cannot come back
};

// The codecs' own declarations (the reason names the step), then the round trip's.
std::vector<LostField> NonSurvivingFields(const lnk::CodecRegistry &registry);

// The entry that covers a field, or nullptr.
const LostField *FindLost(const std::vector<LostField> &list, const QString &dataset, const QString &field);

} // namespace rt
