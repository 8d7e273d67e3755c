// The screenshots of the link's windows (see screenshot.h).
#pragma once

#include "ui/support/screenshot.h"

inline QString LinkWindowsScreenshotDir()
{
    return ScreenshotFolder();
}

inline QString SaveLinkWindowScreenshot(QWidget &window, const QString &name)
{
    return SaveWidgetScreenshot(window, name);
}
