/*
 * Writes a pending edit or insert to its dataset; a DatasetError on the way ends in a cancelled
 * edit, a message and a false result. One function-local map, keyed by dataset pointer, counts the
 * registrations for row numbering, and PostWhenEditing looks there before each post.
 */
#include "ui/dataaware/posting.h"

#include "platform/ui/dialogs.h"

#include <QHash>

namespace {

QHash<const ds::Dataset *, int> &numberedDatasets()
{
    static QHash<const ds::Dataset *, int> map;
    return map;
}

bool isEditing(const ds::Dataset *d)
{
    return d && (d->state() == ds::DatasetState::Edit || d->state() == ds::DatasetState::Insert);
}

} // namespace

void SetRowNumbering(ds::Dataset *dataset, bool on)
{
    if (!dataset) return;
    auto &map = numberedDatasets();
    if (on) {
        ++map[dataset];
    } else if (auto it = map.find(dataset); it != map.end()) {
        // With two grids on one dataset the count is 2; the first to leave makes it 1 and
        // numbering goes on until it reaches 0.
        if (--it.value() <= 0) map.erase(it);
    }
}

bool RowNumbering(const ds::Dataset *dataset)
{
    return dataset && numberedDatasets().contains(dataset);
}

void ShowDatasetError(QWidget *parent, const ds::DatasetError &error)
{
    platform::CurrentDialogs().ShowMessage(parent, error.message());
}

bool PostWhenEditing(ds::Dataset *dataset)
{
    if (!dataset || !dataset->active() || !isEditing(dataset)) return true;
    try {
        if (RowNumbering(dataset)) {
            if (ds::Field *id = dataset->findField(QStringLiteral("_ID"))) id->setInteger(dataset->recNo());
        }
        dataset->post();
    } catch (const ds::DatasetError &e) {
        dataset->cancel();
        ShowDatasetError(nullptr, e);
        return false;
    }
    return true;
}

bool PostWhenEditing(ds::Dataset &dataset)
{
    return PostWhenEditing(&dataset);
}
