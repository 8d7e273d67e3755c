/*
 * Holds the connection choices and announces their changes by signal. Each setter returns early on
 * an unchanged value, so a control bound in both directions does not start an endless round of
 * signals. The two Adapt methods and LoadTimeout go through SetTimeout, which applies the bounds
 * and emits.
 */
#include "link/linksettings.h"

#include "store/settings.h"

#include <algorithm>

namespace lnk {

TimeoutStore SettingsFileTimeout(const QString &directory)
{
    // Captures the directory by value, so the returned store stays usable after this call ends.
    const auto open = [directory] { return directory.isEmpty() ? TIni() : TIni(directory); };
    return TimeoutStore{[open] { return static_cast<int>(open().GetTimeout()); },
                        [open](int ms) { open().SetTimeout(ms); }};
}

const QString LinkSettings::kCloudChoice = QStringLiteral("ADMINISTRACIÓN REMOTA");

LinkSettings::LinkSettings(QObject *parent) : QObject(parent) {}

void LinkSettings::SetLinkChoice(const QString &choice)
{
    if (choice == choice_) return;
    choice_ = choice;
    Q_EMIT LinkChoiceChanged(choice_);
}

void LinkSettings::SetSpeed(Speed speed)
{
    if (speed == speed_) return;
    speed_ = speed;
    Q_EMIT SpeedChanged(speed_);
}

void LinkSettings::SetTimeout(int ms)
{
    // Clamped before the comparison: asking for 700 when 600 is set changes nothing and emits
    // nothing.
    ms = std::clamp(ms, kTimeoutMin, kTimeoutMax);
    if (ms == timeout_) return;
    timeout_ = ms;
    Q_EMIT TimeoutChanged(timeout_);
}

void LinkSettings::SetAdaptive(bool on)
{
    if (on == adaptive_) return;
    adaptive_ = on;
    Q_EMIT AdaptiveChanged(adaptive_);
}

void LinkSettings::SetCloudWait(int seconds)
{
    seconds = std::clamp(seconds, kCloudWaitMin, kCloudWaitMax);
    if (seconds == cloudWait_) return;
    cloudWait_ = seconds;
    Q_EMIT CloudWaitChanged(cloudWait_);
}

void LinkSettings::AdaptAfterFailure()
{
    // From 595 this asks for 605, and SetTimeout stops at 600.
    if (adaptive_) SetTimeout(timeout_ + kTimeoutStep);
}

void LinkSettings::AdaptAfterSuccess()
{
    if (adaptive_ && timeout_ > kTimeoutMin) SetTimeout(timeout_ - 1);
}

void LinkSettings::LoadTimeout(const TimeoutStore &store)
{
    if (store.load) SetTimeout(store.load());
}

void LinkSettings::SaveTimeout(const TimeoutStore &store) const
{
    if (store.save) store.save(timeout_);
}

} // namespace lnk
