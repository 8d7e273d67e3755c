/*
 * Joins settings, state, exchange, codec and runner into one link and gives codec and runner the
 * same view. Progress lines and connection errors go to whatever view_ points to when they occur.
 * The destructor stops the runner's timer before the members are destroyed.
 */
#include "link/panellink.h"

namespace lnk {

PanelLink::PanelLink(TDM &dm, platform::Clock *clock, QObject *parent)
    : QObject(parent), exchange_(state_, settings_, clock),
      codec_(dm, state_, exchange_, registry_, nullView_),
      runner_(state_, settings_, exchange_, codec_, dm, nullView_)
{
    exchange_.SetMemo([this](const QString &line) { view_->AddProgressLine(line); });
    SetConnectHandler({});
}

PanelLink::~PanelLink()
{
    runner_.StopTimer();
}

void PanelLink::SetView(LinkView *view)
{
    view_ = view ? view : &nullView_;
    codec_.SetView(*view_);
    runner_.SetView(*view_);
}

QString PanelLink::ConnectSerial()
{
    // Set before opening, so the count is refilled even when the port fails to open.
    state_.RetryCount = kSerialRetryBudget;
    return exchange_.OpenSerial();
}

void PanelLink::SetCloud(CloudTransport *cloud)
{
    exchange_.SetCloud(cloud);
    // Unplugging with null leaves the retry count as it was.
    if (cloud) state_.RetryCount = cloud->RetryBudget();
}

void PanelLink::SetConnectHandler(std::function<void()> handler)
{
    if (handler) {
        exchange_.SetNoPortHandler(std::move(handler));
        return;
    }
    exchange_.SetNoPortHandler([this] {
        const QString error = ConnectSerial();
        if (!error.isEmpty()) view_->ShowMessage(error);
    });
}

} // namespace lnk
