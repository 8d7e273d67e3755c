// Seeds a whole installation for the end-to-end round trips: every field of every record of the
// datasets the panel's sections touch gets a value other than a new installation's, within what the
// field takes. The walk goes over the datasets and their fields as the store declares them, so a
// field added later is seeded too; what a field takes beyond its kind, size, range and edit mask
// (an option list, a value the panel keeps in fewer bits, a copy the store keeps of another record)
// is told in installationseed.cpp, one rule per field.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TDM;
namespace ds {
class Dataset;
}
namespace lnk {
class CodecRegistry;
}

namespace rt {

// The datasets the sections of `steps` write (through their codecs in `registry`), masters before
// their details, each once.
std::vector<ds::Dataset *> WrittenDatasets(TDM &dm, const lnk::CodecRegistry &registry,
                                           const std::vector<int> &steps);

// Seeds the current installation: every record of `datasets` (nested ones under every record of
// their master), every field but the record numbers and the copies the store keeps itself.
void SeedInstallation(TDM &dm, const std::vector<ds::Dataset *> &datasets);

// True for a field the seeding leaves as a new installation has it on purpose: the record numbers,
// the model and login code the link needs, the copies the store's rules keep.
bool LeftAsIs(const QString &dataset, const QString &field);

} // namespace rt
