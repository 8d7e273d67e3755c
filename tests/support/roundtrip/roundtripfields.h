// The one list of the fields that a whole installation written to the panel and read back into a
// new installation cannot give back, and why. It is built on what every section codec declares
// itself (SectionCodec::NonSurvivingFields) and adds what only the whole round trip shows: fields
// the panel has no place for, copies the store keeps of other records, values the panel fills in.
#pragma once

#include <QHash>
#include <QRegularExpression>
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
    QRegularExpression
        where;               // what the record's path must match ("CDSet_Time_Timers\\[[5-8]\\]"); empty: all
    std::vector<int> models; // the panel models it holds for; empty: every model
};

class NonSurvivingFields
{
  public:
    // The codecs' own declarations (the reason names the step), then the round trip's.
    explicit NonSurvivingFields(const lnk::CodecRegistry &registry);

    const std::vector<LostField> &entries() const { return entries_; }

    // The entry that covers a field of the record at `path` ("CDSet_Time_Day[1]/CDSet_Time_Timers[5]/
    // CDSet_Time_Uscite[3]") of an installation of panel model `model`, or nullptr.
    const LostField *Find(int model, const QString &dataset, const QString &field, const QString &path) const;

  private:
    std::vector<LostField> entries_;
    mutable QHash<QString, std::vector<const LostField *>> byField_; // "dataset.field" -> entries naming it
};

} // namespace rt
