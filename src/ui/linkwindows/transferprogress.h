// The transfer progress window as the main window's view passes it on (the progress dialog
// `SendingDlg` implements it; without one progress goes nowhere).
#pragma once

#include <QString>

class TransferProgress
{
  public:
    virtual ~TransferProgress() = default;
    virtual void ShowProgress() = 0; // becomes visible with an empty memo
    virtual void HideProgress() = 0;
    virtual void AddProgressLine(const QString &line) = 0;
    virtual void SetProgressBars(int stepMax, int stepPosition, int partMax, int partPosition) = 0;
};
