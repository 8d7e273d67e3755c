#pragma once

#include "link/trace.h"

#include <QStringList>

namespace emu {

// A frame trace window that keeps its lines and counts how often it was asked to show itself.
class RecordingTrace : public lnk::TraceSink
{
  public:
    bool visible = true;
    int shown = 0;
    QStringList lines;
    bool IsTraceVisible() const override { return visible; }
    void ShowTrace() override { ++shown; }
    void AddTraceLine(const QString &line) override { lines << line; }
};

} // namespace emu
