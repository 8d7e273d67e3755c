// Screen updates of a dataset suspended for a scope.
#pragma once

#include "dataset/dataset.h"

class ControlsOff
{
  public:
    explicit ControlsOff(ds::Dataset &d) : m_d(d) { m_d.disableControls(); }
    ~ControlsOff() { m_d.enableControls(); }
    ControlsOff(const ControlsOff &) = delete;
    ControlsOff &operator=(const ControlsOff &) = delete;

  private:
    ds::Dataset &m_d;
};
