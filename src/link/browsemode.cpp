/*
 * Ends a dataset's edit by posting or cancelling, swallowing std::exception from both; an inactive
 * dataset is left as it is.
 */
#include "link/browsemode.h"

#include "dataset/dataset.h"

#include <exception>

namespace lnk {

void LeaveEditMode(ds::Dataset &d)
{
    try {
        if (d.active()) d.checkBrowseMode();
    } catch (const std::exception &) {
        try {
            d.cancel();
        } catch (const std::exception &) {
        }
    }
}

} // namespace lnk
