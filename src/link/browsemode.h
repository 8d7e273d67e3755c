// Leaving edit mode around a transfer.
#pragma once

namespace ds {
class Dataset;
}

namespace lnk {

// Takes the dataset back to browse mode: posts a pending edit, or cancels it when the post is
// refused. Nothing is raised: the transfer's own result already tells a failure.
void LeaveEditMode(ds::Dataset &d);

} // namespace lnk
