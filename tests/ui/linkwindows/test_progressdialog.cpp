// The progress dialog on real widgets, and driven by the real transfer runner: captions, the memo
// that starts empty with every showing, the two bars, and the close test while a transfer is busy.
#include "ui/linkwindows/progressdialog.h"

#include "link/exchange.h"
#include "link/linkview.h"
#include "link/runner.h"
#include "store/datamodule.h"
#include "ui/support/linkwindows_shot.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The main window's part of the runner's view: progress goes to the dialog.
class ProgressView : public lnk::NullLinkView
{
  public:
    explicit ProgressView(TSendingDlg &dlg) : dlg_(dlg) {}
    void ShowProgress() override { dlg_.ShowProgress(); }
    void HideProgress() override { dlg_.HideProgress(); }
    void AddProgressLine(const QString &line) override { dlg_.AddProgressLine(line); }
    void SetProgressBars(int stepMax, int stepPosition, int partMax, int partPosition) override
    {
        dlg_.SetProgressBars(stepMax, stepPosition, partMax, partPosition);
    }

  private:
    TSendingDlg &dlg_;
};

// Every part is accepted; `onCall` looks at the windows while a step runs.
class AcceptingCodec : public lnk::StepCodec
{
  public:
    explicit AcceptingCodec(lnk::LinkState &state) : state_(state) {}
    lnk::TError LogIn(int command, uint8_t part, bool) override
    {
        state_.RetryMax = lnk::kCloudRetryBudget;
        if (onCall) onCall(command, part);
        return lnk::TError::LOGINADMIN;
    }
    std::function<void(int, int)> onCall;

  private:
    lnk::LinkState &state_;
};

// A connected link the runner can see; the codec above never sends through it.
class IdleCloud : public lnk::CloudTransport
{
  public:
    int SendFrame(std::span<const uint8_t>, bool) override { return 0; }
    int ReceiveData(std::span<uint8_t>, int) override { return 0; }
    bool IsConnected() const override { return true; }
    void Disconnect() override {}
};

} // namespace

TEST(ProgressDialog, CaptionSizeAndControls)
{
    TSendingDlg dlg;
    EXPECT_EQ(dlg.objectName(), "SendingDlg");
    EXPECT_EQ(dlg.windowTitle(), "QJW for (LT560)");
    EXPECT_EQ(dlg.size(), QSize(383, 210));
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(SendingDlg, &dlg);
    EXPECT_EQ(dlg.findChild<QPlainTextEdit *>("Memo1"), dlg.Memo1());
    EXPECT_TRUE(dlg.Memo1()->isReadOnly());
    EXPECT_EQ(dlg.findChild<TLinkProgressBar *>("ProgressBar1"), dlg.ProgressBar1());
    EXPECT_EQ(dlg.findChild<TLinkProgressBar *>("ProgressBar2"), dlg.ProgressBar2());
    EXPECT_EQ(dlg.ProgressBar1()->maximum(), 62);

    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The memo fills the upper area; the part bar, the 9-pixel spacer, then the step bar at the bottom.
    auto *spacer = dlg.findChild<QWidget *>("FlowPanel1");
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->height(), 9);
    const QRect memo = dlg.Memo1()->geometry();
    const QRect parts = dlg.ProgressBar2()->geometry();
    const QRect steps = dlg.ProgressBar1()->geometry();
    EXPECT_EQ(memo.top(), 0);
    EXPECT_EQ(parts.top(), memo.bottom() + 1);
    EXPECT_EQ(spacer->geometry().top(), parts.bottom() + 1);
    EXPECT_EQ(steps.top(), spacer->geometry().bottom() + 1);
    EXPECT_EQ(steps.bottom(), dlg.height() - 1);
    EXPECT_EQ(steps.width(), dlg.width());
}

TEST(ProgressDialog, EveryShowingStartsWithAnEmptyMemo)
{
    TSendingDlg dlg;
    dlg.AddProgressLine("left over");
    dlg.ShowProgress();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.Lines().isEmpty());

    dlg.AddProgressLine(QString::fromUtf8("Configuración: Sirena part:  1  ........Ok"));
    dlg.AddProgressLine("retry to send...");
    dlg.ShowProgress(); // already visible: the list stays
    EXPECT_EQ(dlg.Lines(), (QStringList{QString::fromUtf8("Configuración: Sirena part:  1  ........Ok"),
                                        "retry to send..."}));

    dlg.HideProgress();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.Lines().size(), 2) << "hiding keeps the list";
    dlg.ShowProgress();
    EXPECT_TRUE(dlg.Lines().isEmpty());
}

TEST(ProgressDialog, BarsTakeMaximumAndPosition)
{
    struct Case
    {
        int stepMax, step, partMax, part;
        int stepShown, partShown;
        float stepPercent;
    };
    const Case cases[] = {
        {62, 24, 16, 5, 24, 5, float(100.0 * 24 / 62)},
        {62, 62, 1, 1, 62, 1, 100.0f},
        {62, 70, 3, -1, 62, 0, 100.0f}, // positions are kept within 0..maximum
        {62, 0, 0, 0, 0, 0, 0.0f},
    };
    TSendingDlg dlg;
    for (const Case &c : cases) {
        dlg.SetProgressBars(c.stepMax, c.step, c.partMax, c.part);
        EXPECT_EQ(dlg.ProgressBar1()->maximum(), c.stepMax);
        EXPECT_EQ(dlg.ProgressBar1()->value(), c.stepShown) << c.step;
        EXPECT_EQ(dlg.ProgressBar2()->maximum(), c.partMax);
        EXPECT_EQ(dlg.ProgressBar2()->value(), c.partShown) << c.part;
        EXPECT_FLOAT_EQ(dlg.ProgressBar1()->Percent(), c.stepPercent);
    }
    // A smaller maximum brings a larger position down to it.
    dlg.SetProgressBars(62, 40, 56, 56);
    dlg.ProgressBar2()->SetMax(7);
    EXPECT_EQ(dlg.ProgressBar2()->value(), 7);
}

TEST(ProgressDialog, ClosesOnlyWhenNoTransferIsBusy)
{
    bool busy = true;
    TSendingDlg dlg([&busy] { return busy; });
    dlg.ShowProgress();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_FALSE(dlg.close());
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());

    busy = false;
    EXPECT_TRUE(dlg.close());
    EXPECT_FALSE(dlg.isVisible());
    dlg.ShowProgress();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
}

// The runner of a users read: one line per part, the bars on the current step, the close refused
// while the transfer runs, the dialog hidden at the end with its lines still there.
TEST(ProgressDialog, FollowsARealTransfer)
{
    TDM dm;
    dm.CDSet_Tarnovelle.append();
    dm.CDSet_Tarnovelle.fieldByName("_ID").setInteger(1);
    dm.CDSet_Tarnovelle.post();
    lnk::LinkState state;
    lnk::LinkSettings settings;
    lnk::Exchange exchange(state, settings);
    IdleCloud cloud;
    settings.SetLinkChoice(lnk::LinkSettings::kCloudChoice);
    exchange.SetCloud(&cloud);
    AcceptingCodec codec(state);

    TSendingDlg dlg;
    ProgressView view(dlg);
    lnk::TransferRunner runner(state, settings, exchange, codec, dm, view);
    dlg.SetBusyTest([&runner] { return runner.IsBusy(); });
    runner.SetTickInterval(0);

    int closeTries = 0;
    bool refused = true;
    QStringList shotLines;
    codec.onCall = [&](int step, int part) {
        if (step == 28 && part == 5) {
            ++closeTries;
            refused = refused && !dlg.close() && dlg.isVisible();
            EXPECT_EQ(dlg.ProgressBar1()->value(), 28);
            EXPECT_EQ(dlg.ProgressBar2()->maximum(), 11);
            EXPECT_EQ(dlg.ProgressBar2()->value(), 5);
            shotLines = dlg.Lines();
            EXPECT_FALSE(SaveLinkWindowScreenshot(dlg, "SendingDlg").isEmpty());
        }
    };

    QSignalSpy finished(&runner, &lnk::TransferRunner::Finished);
    ASSERT_TRUE(runner.RecicleCommand(0, false));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.first().at(0).toInt(), lnk::kStepEnd);

    EXPECT_EQ(closeTries, 1);
    EXPECT_TRUE(refused) << "the dialog stays while the transfer is busy";
    EXPECT_FALSE(dlg.isVisible()) << "hidden at the end of the transfer";
    EXPECT_TRUE(dlg.FormCloseQuery());

    const QStringList lines = dlg.Lines();
    const QString names = QString::fromUtf8("Configuración: Nombre Usuario part:  ");
    ASSERT_GE(lines.size(), 16);
    for (int p = 1; p < 16; ++p)
        EXPECT_EQ(lines[p - 1], names + QString::number(p));
    EXPECT_EQ(lines[15], names + "16  ........Ok");
    EXPECT_TRUE(lines.last().endsWith("  ........Ok"));
    EXPECT_TRUE(lines.last().contains("part:  11")) << "step 28 has eleven parts";
    EXPECT_EQ(shotLines, lines.mid(0, shotLines.size()));
    exchange.SetCloud(nullptr);
}
