// The progress dialog `SendingDlg`, shown while a transfer with the panel runs.
//
// `Memo1` lists one line per completed part (and the exchange's "retry to send..." lines); below it
// `ProgressBar2` counts the parts of the current step and `ProgressBar1` the steps (maximum 62), with
// the 9-pixel spacer `FlowPanel1` between them. The memo is emptied whenever the dialog becomes
// visible, so every transfer starts with an empty list. While a transfer is busy the dialog refuses
// to close (close box and Escape alike).
//
//   auto *dlg = new TSendingDlg([&link] { return link.IsBusy(); });
//   mainWindow.SetTransferProgress(dlg);    // the runner's progress reaches it through the main window
#pragma once

#include "ui/linkwindows/transferprogress.h"

#include <QDialog>
#include <QProgressBar>

#include <functional>

class QPlainTextEdit;
class QWidget;

// A progress bar drawn by the shared progress-bar painter (DrawProgressBar) in the widget's style,
// its caption the percentage done. Maximum and position behave like the classic control's: a
// position outside 0..maximum is brought within.
class TLinkProgressBar : public QProgressBar
{
    Q_OBJECT
  public:
    explicit TLinkProgressBar(QWidget *parent = nullptr);

    void SetMax(int maximum);
    void SetPosition(int position);
    // The share done, in percent (0 when the maximum is 0).
    float Percent() const;

  protected:
    void paintEvent(QPaintEvent *event) override;
};

class TSendingDlg : public QDialog, public TransferProgress
{
    Q_OBJECT
  public:
    static const QString kCaption; // "QJW for (LT560)"
    static constexpr int kClientWidth = 383;
    static constexpr int kClientHeight = 210;
    static constexpr int kStepMaximum = 62;

    // `isBusy` tells whether a transfer is under way (the link's IsBusy); none: never busy.
    explicit TSendingDlg(std::function<bool()> isBusy = {}, QWidget *parent = nullptr);
    ~TSendingDlg() override;

    void SetBusyTest(std::function<bool()> isBusy) { m_isBusy = std::move(isBusy); }

    QPlainTextEdit *Memo1() const { return m_memo; }
    TLinkProgressBar *ProgressBar1() const { return m_steps; }
    TLinkProgressBar *ProgressBar2() const { return m_parts; }
    QStringList Lines() const;

    // ---- TransferProgress
    void ShowProgress() override;
    void HideProgress() override;
    void AddProgressLine(const QString &line) override;
    void SetProgressBars(int stepMax, int stepPosition, int partMax, int partPosition) override;

    // FormCloseQuery: closing is allowed only while no transfer is busy.
    bool FormCloseQuery() const;

    void reject() override; // Escape: the same test as the close box

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void FormShow();

    std::function<bool()> m_isBusy;
    QPlainTextEdit *m_memo = nullptr;
    TLinkProgressBar *m_parts = nullptr; // ProgressBar2
    QWidget *m_spacer = nullptr;         // FlowPanel1
    TLinkProgressBar *m_steps = nullptr; // ProgressBar1
};

// The program's progress dialog; set when it is created.
extern TSendingDlg *SendingDlg;
