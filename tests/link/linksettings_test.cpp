/*
 * Exercises the link settings object on its own and then with a store behind it. Setters bring
 * out-of-range values to the nearest bound, adaptation shifts the timeout after each outcome once
 * it is switched on, and loading and saving pass the timeout through a pair of callables or a
 * settings file.
 */
#include "link/linksettings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lnk;

TEST(LinkSettings, DefaultsAndBounds)
{
    LinkSettings s;
    EXPECT_FALSE(s.HasLinkChoice());
    EXPECT_EQ(s.Timeout(), 65);
    EXPECT_EQ(s.CloudWait(), 5);
    EXPECT_EQ(s.Baud(), 19200);
    EXPECT_FALSE(s.Adaptive());
    s.SetSpeed(LinkSettings::Speed::Fast);
    EXPECT_EQ(s.Baud(), 115200);
    s.SetTimeout(30);
    EXPECT_EQ(s.Timeout(), 50);
    s.SetTimeout(1000);
    EXPECT_EQ(s.Timeout(), 600);
    s.SetCloudWait(0);
    EXPECT_EQ(s.CloudWait(), 1);
    s.SetCloudWait(11);
    EXPECT_EQ(s.CloudWait(), 10);
}

TEST(LinkSettings, CloudChoiceIsTheExactText)
{
    LinkSettings s;
    s.SetLinkChoice(QString::fromUtf8("ADMINISTRACIÓN REMOTA"));
    EXPECT_TRUE(s.IsCloud());
    // The match is on the whole text: O in place of Ó makes this an ordinary choice, treated like
    // a port name.
    s.SetLinkChoice(QStringLiteral("ADMINISTRACION REMOTA"));
    EXPECT_FALSE(s.IsCloud());
    s.SetLinkChoice(QStringLiteral("/dev/ttyUSB0"));
    EXPECT_FALSE(s.IsCloud());
    EXPECT_TRUE(s.HasLinkChoice());
}

TEST(LinkSettings, AdaptiveTimeoutMovesOnlyWhenSwitchedOnAndStaysInBounds)
{
    LinkSettings s;
    QSignalSpy spy(&s, &LinkSettings::TimeoutChanged);
    s.AdaptAfterFailure();
    s.AdaptAfterSuccess();
    EXPECT_EQ(s.Timeout(), 65);
    EXPECT_EQ(spy.count(), 0);

    s.SetAdaptive(true);
    // A failure adds 10 and a success takes off 1, so 65 becomes 75 and then 74.
    s.AdaptAfterFailure();
    EXPECT_EQ(s.Timeout(), 75);
    s.AdaptAfterSuccess();
    EXPECT_EQ(s.Timeout(), 74);
    s.SetTimeout(600);
    s.AdaptAfterFailure();
    EXPECT_EQ(s.Timeout(), 600);
    s.SetTimeout(595);
    // 595 + 10 would be 605, so the upper bound 600 applies.
    s.AdaptAfterFailure();
    EXPECT_EQ(s.Timeout(), 600);
    s.SetTimeout(50);
    s.AdaptAfterSuccess();
    EXPECT_EQ(s.Timeout(), 50);
    s.SetTimeout(51);
    s.AdaptAfterSuccess();
    s.AdaptAfterSuccess();
    EXPECT_EQ(s.Timeout(), 50);
    EXPECT_EQ(spy.last().at(0).toInt(), 50);
}

TEST(LinkSettings, TimeoutComesFromAndGoesToTheStore)
{
    int stored = 30;
    // Both callables hold stored by reference, so a change to it is seen by the next load and a
    // save writes into it.
    TimeoutStore store{[&] { return stored; }, [&](int v) { stored = v; }};
    LinkSettings s;
    s.LoadTimeout(store);
    EXPECT_EQ(s.Timeout(), 50); // a stored 30 shows as the minimum
    stored = 180;
    s.LoadTimeout(store);
    EXPECT_EQ(s.Timeout(), 180);
    s.SetTimeout(240);
    s.SaveTimeout(store);
    EXPECT_EQ(stored, 240);
    s.LoadTimeout(TimeoutStore{}); // an unwired store changes nothing
    EXPECT_EQ(s.Timeout(), 240);
}

TEST(LinkSettings, TimeoutSurvivesInTheSettingsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TimeoutStore store = SettingsFileTimeout(dir.path());
    LinkSettings first;
    first.LoadTimeout(store);
    // This 180 comes from the file; an object that has loaded nothing starts at 65.
    EXPECT_EQ(first.Timeout(), 180); // the value a new settings file is created with
    first.SetTimeout(320);
    first.SaveTimeout(store);
    LinkSettings second;
    second.LoadTimeout(store);
    EXPECT_EQ(second.Timeout(), 320);
}
