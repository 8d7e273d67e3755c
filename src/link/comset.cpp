/*
 * Owns the state, settings, exchange, codec and runner of one link and wires them together, so
 * that a change of view, transport or connect handler reaches the parts that use it.
 */
#include "link/comset.h"

namespace lnk {

TComSet::TComSet(TDM &dm, platform::Clock *clock, QObject *parent)
    : QObject(parent), exchange_(state_, settings_, clock),
      codec_(dm, state_, exchange_, registry_, nullView_),
      runner_(state_, settings_, exchange_, codec_, dm, nullView_)
{
    // The lambda reads view_ at each call, so progress lines follow a later SetView.
    exchange_.SetMemo([this](const QString &line) { view_->AddProgressLine(line); });
    SetConnectHandler({});
}

TComSet::~TComSet()
{
    // The timer is stopped before the members its ticks work on are destroyed.
    runner_.StopTimer();
}

void TComSet::SetView(LinkView *view)
{
    view_ = view ? view : &nullView_;
    codec_.SetView(*view_);
    runner_.SetView(*view_);
}

QString TComSet::ConnectSerial()
{
    state_.RetryCount = kSerialRetryBudget;
    return exchange_.OpenSerial();
}

void TComSet::SetCloud(CloudTransport *cloud)
{
    exchange_.SetCloud(cloud);
    // Without a transport the retry count stays as it is.
    if (cloud) state_.RetryCount = cloud->RetryBudget();
}

void TComSet::SetConnectHandler(std::function<void()> handler)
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
