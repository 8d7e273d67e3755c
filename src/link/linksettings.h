#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace lnk {

// Where TIME OUT is kept between runs (the settings file): the connection dialog's owner wires
// it to the settings file class.
struct TimeoutStore
{
    std::function<int()> load;
    std::function<void(int)> save;
};

// TIME OUT kept in the program's settings file (key SECT8/VALUE), in `directory` or, when it is
// empty, in the program directory. Every load and save opens the file anew.
TimeoutStore SettingsFileTimeout(const QString &directory = QString());

// The connection choices the exchange and the runner read: which link, the serial speed, the
// receive time-out TIME OUT with its adaptive switch and the cloud reply wait. The connection
// dialog binds its controls to this model.
class LinkSettings : public QObject
{
    Q_OBJECT
  public:
    enum class Speed { Slow, Fast }; // "slow" 19200, "fast" 115200 baud

    static const QString kCloudChoice; // "ADMINISTRACIÓN REMOTA"
    static constexpr int kTimeoutMin = 50;
    static constexpr int kTimeoutMax = 600;
    static constexpr int kTimeoutDefault = 65;
    static constexpr int kTimeoutStep = 10;
    static constexpr int kCloudWaitMin = 1;
    static constexpr int kCloudWaitMax = 10;
    static constexpr int kCloudWaitDefault = 5;

    explicit LinkSettings(QObject *parent = nullptr);

    // The text of the link choice: empty (none), a serial device name or path, or kCloudChoice.
    QString LinkChoice() const { return choice_; }
    void SetLinkChoice(const QString &choice);
    bool HasLinkChoice() const { return !choice_.isEmpty(); }
    bool IsCloud() const { return choice_ == kCloudChoice; }

    Speed speed() const { return speed_; }
    void SetSpeed(Speed speed);
    int Baud() const { return speed_ == Speed::Fast ? 115200 : 19200; }

    // TIME OUT in milliseconds, always within kTimeoutMin..kTimeoutMax.
    int Timeout() const { return timeout_; }
    void SetTimeout(int ms);

    bool Adaptive() const { return adaptive_; }
    void SetAdaptive(bool on);

    // The cloud reply wait in seconds, always within kCloudWaitMin..kCloudWaitMax.
    int CloudWait() const { return cloudWait_; }
    void SetCloudWait(int seconds);

    // Adaptive time-out: a failed serial exchange lengthens TIME OUT by 10 ms, a good one shortens
    // it by 1 ms; both only with the adaptive switch on, and always within the bounds.
    void AdaptAfterFailure();
    void AdaptAfterSuccess();

    // TIME OUT from and to the settings file. A stored value outside the bounds is brought within.
    void LoadTimeout(const TimeoutStore &store);
    void SaveTimeout(const TimeoutStore &store) const;

  Q_SIGNALS:
    void LinkChoiceChanged(const QString &choice);
    void SpeedChanged(lnk::LinkSettings::Speed speed);
    void TimeoutChanged(int ms);
    void AdaptiveChanged(bool on);
    void CloudWaitChanged(int seconds);

  private:
    QString choice_;
    Speed speed_ = Speed::Slow;
    int timeout_ = kTimeoutDefault;
    bool adaptive_ = false;
    int cloudWait_ = kCloudWaitDefault;
};

} // namespace lnk
