// The LED control, its pictures and the progress bar painter, on real widgets and images.
#include "ui/linkwindows/progresspainter.h"
#include "ui/widgets/led.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The two colours that the control replaces in the raw pictures: lime marks the face, and silver
// the surroundings of the frameless ones. They are also the default on and off colours.
const QRgb kLime = qRgb(0, 255, 0);
const QRgb kSilver = qRgb(0xC0, 0xC0, 0xC0);

struct PictureCase
{
    const char *name;
    int width;
    int height;
};

// The first letter selects the rules checked below: B pictures have a light and dark frame, N
// pictures have silver corners instead.
const PictureCase kPictures[] = {
    {"BSM", 16, 16},   {"NSM", 16, 16},   {"BLG", 22, 22},   {"NLG", 22, 22},
    {"BSQSM", 16, 16}, {"NSQSM", 16, 16}, {"BSQLG", 22, 22}, {"NSQLG", 22, 22},
    {"BVT", 16, 22},   {"NVT", 16, 22},   {"BHZ", 22, 16},   {"NHZ", 22, 16},
};

} // namespace

TEST(LedPictures, EveryPictureKeepsTheColourRules)
{
    for (const PictureCase &c : kPictures) {
        SCOPED_TRACE(c.name);
        const QImage img = LedPicture(QString::fromLatin1(c.name));
        // Fatal on a wrong size, because the pixel reads below rely on these dimensions.
        ASSERT_EQ(img.size(), QSize(c.width, c.height));
        EXPECT_EQ(img.pixel(c.width / 2, c.height / 2), kLime) << "the face covers the centre";
        int white = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                // Only four exact colours are allowed, so a smoothed edge with blended pixels
                // would fail. This matters because recolouring works on known colours.
                EXPECT_TRUE(p == kLime || p == kSilver || p == qRgb(255, 255, 255) ||
                            p == qRgb(0x80, 0x80, 0x80))
                    << x << "," << y;
                // The outermost rows and columns are left out, so that the white frame lines of
                // the B pictures do not count as highlights.
                if (p == qRgb(255, 255, 255) && x > 0 && y > 0 && x < img.width() - 1 && y < img.height() - 1)
                    ++white;
            }
        EXPECT_GE(white, 1) << "a few highlight pixels on the face";
        if (c.name[0] == 'N') {
            EXPECT_EQ(img.pixel(0, 0), kSilver);
            EXPECT_EQ(img.pixel(c.width - 1, c.height - 1), kSilver);
        } else {
            EXPECT_EQ(img.pixel(1, 0), qRgb(255, 255, 255)) << "light top edge";
            EXPECT_EQ(img.pixel(0, 1), qRgb(255, 255, 255)) << "light left edge";
            // For a 16 x 16 picture the samples are (15, 8) on the right edge and (8, 15) on the
            // bottom one.
            EXPECT_EQ(img.pixel(c.width - 1, c.height / 2), qRgb(0x80, 0x80, 0x80)) << "dark right edge";
            EXPECT_EQ(img.pixel(c.width / 2, c.height - 1), qRgb(0x80, 0x80, 0x80)) << "dark bottom edge";
        }
    }
    // An unknown name gives a null image, not a substitute picture.
    EXPECT_TRUE(LedPicture(QStringLiteral("XSM")).isNull());
}

TEST(LedControl, StartsOffWithTheDefaults)
{
    ThhALed led;
    EXPECT_EQ(led.size(), QSize(16, 16));
    EXPECT_EQ(led.TrueColor(), QColor(0, 255, 0));
    EXPECT_EQ(led.FalseColor(), QColor(0xC0, 0xC0, 0xC0));
    // Compared with the application palette and not with a fixed colour, since the button colour
    // depends on the desktop style.
    EXPECT_EQ(led.BorderColor(), QApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(led.Blink());
    EXPECT_TRUE(led.Bordered());
    EXPECT_FALSE(led.Value());
    EXPECT_EQ(led.Interval(), 1000);
    EXPECT_EQ(led.LEDStyle(), ThhALed::LEDSmall);
    // ColorTemp is inverted with respect to the light: true stands for the off picture, false for
    // the on picture. LedBitmap takes its index in the same sense.
    EXPECT_TRUE(led.ColorTemp()) << "the off picture";
    // The timer exists only while the LED is lit and blinking, so a new control has none.
    EXPECT_EQ(led.LedTimer(), nullptr);
}

TEST(LedControl, PicturesTakeTheirColoursFromTheCentre)
{
    ThhALed led;
    led.SetTrueColor(QColor(255, 0, 0));
    led.SetFalseColor(QColor(0, 0, 128));
    // Index false is the on picture and takes the true colour; index true takes the false colour.
    // Pixel (8, 8) lies on the face of the default 16 x 16 style.
    EXPECT_EQ(led.LedBitmap(false).pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_EQ(led.LedBitmap(true).pixel(8, 8), qRgb(0, 0, 128));
    // The frame stays as drawn.
    EXPECT_EQ(led.LedBitmap(false).pixel(1, 0), qRgb(255, 255, 255));
}

TEST(LedControl, BorderlessCornersTakeTheBorderColourAndKeepTheFace)
{
    ThhALed led;
    led.ChangeBorder(false);
    const QRgb face = QApplication::palette().color(QPalette::Button).rgb();
    for (bool index : {false, true}) {
        EXPECT_EQ(led.LedBitmap(index).pixel(0, 0), face);
        EXPECT_EQ(led.LedBitmap(index).pixel(15, 15), face);
    }
    EXPECT_EQ(led.LedBitmap(false).pixel(8, 8), kLime);
    // The surroundings start out silver, which is also the default off colour. Replacing silver
    // after the face has been coloured would paint the face with the border colour as well.
    EXPECT_EQ(led.LedBitmap(true).pixel(8, 8), kSilver)
        << "the off face is not swallowed by the surroundings";
    // A new border colour must rebuild pictures that already exist, not just those made later.
    led.SetBordColor(QColor(10, 20, 30));
    EXPECT_EQ(led.LedBitmap(true).pixel(0, 0), qRgb(10, 20, 30));
}

TEST(LedControl, StyleChangeResizes)
{
    // LEDSmall comes last because a new LED already has that style, so each step in the list is a
    // real change.
    const std::pair<ThhALed::TLEDStyle, QSize> cases[] = {
        {ThhALed::LEDLarge, {22, 22}},    {ThhALed::LEDSqSmall, {16, 16}},    {ThhALed::LEDSqLarge, {22, 22}},
        {ThhALed::LEDVertical, {16, 22}}, {ThhALed::LEDHorizontal, {22, 16}}, {ThhALed::LEDSmall, {16, 16}},
    };
    ThhALed led;
    for (auto [style, size] : cases) {
        led.ChangeStyle(style);
        EXPECT_EQ(led.size(), size);
        EXPECT_EQ(led.LedBitmap(false).size(), size);
    }
}

TEST(LedControl, BlinkingLifecycle)
{
    ThhALed led;
    int ticks = 0;
    led.OnTimer = [&] { ++ticks; };
    // Lighting the LED with blink on creates the timer at once and shows the on picture without
    // waiting for a first tick.
    led.ChangeValue(true);
    ASSERT_NE(led.LedTimer(), nullptr);
    EXPECT_FALSE(led.ColorTemp()) << "blinking starts with the on picture";
    EXPECT_EQ(led.LedTimer()->interval(), 1000);

    // The tick is called directly, so the test needs no event loop and no real second of waiting,
    // and the count of OnTimer calls is exact.
    led.LedTimerTick();
    EXPECT_TRUE(led.ColorTemp());
    EXPECT_EQ(ticks, 1);

    // The same value again: nothing drawn, the running timer keeps its phase.
    QTimer *timer = led.LedTimer();
    // The LED is in its off phase here. A restart would bring back the on picture, so ColorTemp
    // staying true shows that the cycle was left alone.
    led.ChangeValue(true);
    EXPECT_EQ(led.LedTimer(), timer);
    EXPECT_TRUE(led.ColorTemp());

    // A colour change while blinking restarts the cycle with the on picture.
    led.SetTrueColor(QColor(255, 0, 0));
    ASSERT_NE(led.LedTimer(), nullptr);
    EXPECT_FALSE(led.ColorTemp());
    EXPECT_TRUE(led.Blink());

    // The new interval reaches the running timer, not just the next one to be created.
    led.SetInterval(250);
    EXPECT_EQ(led.LedTimer()->interval(), 250);

    // Switching off removes the timer and returns to the off picture, whatever the phase was.
    led.ChangeValue(false);
    EXPECT_EQ(led.LedTimer(), nullptr);
    EXPECT_TRUE(led.ColorTemp());
}

TEST(LedControl, SteadyWhenBlinkIsOff)
{
    ThhALed led;
    // Blink is switched off before the LED is lit, so no timer is ever started for this value.
    led.ChangeBlink(false);
    led.ChangeValue(true);
    EXPECT_EQ(led.LedTimer(), nullptr);
    EXPECT_FALSE(led.ColorTemp());
    // Turning blink on for a lit LED starts the timer straight away, with no change of value.
    // Turning it off again removes the timer and leaves the LED lit.
    led.ChangeBlink(true);
    EXPECT_NE(led.LedTimer(), nullptr);
    led.ChangeBlink(false);
    EXPECT_EQ(led.LedTimer(), nullptr);
    EXPECT_FALSE(led.ColorTemp()) << "lit and steady";
}

TEST(LedControl, PaintsTheShownPicture)
{
    ThhALed led;
    led.SetTrueColor(QColor(255, 0, 0));
    // With blinking off, the grabbed picture cannot depend on the phase.
    led.ChangeBlink(false);
    led.ChangeValue(true);
    const QImage shot = led.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(8, 8)), QColor(255, 0, 0));
}

TEST(ProgressBar, CaptionFormat)
{
    // The caption is the text, one space and the value with one decimal. An empty text still
    // leaves the space, and 12.34 is shown as 12.3.
    EXPECT_EQ(ProgressBarCaption(QStringLiteral("%"), 75), QStringLiteral("% 75.0"));
    EXPECT_EQ(ProgressBarCaption(QStringLiteral("%"), 100), QStringLiteral("% 100.0"));
    EXPECT_EQ(ProgressBarCaption(QString(), 40), QStringLiteral(" 40.0"));
    EXPECT_EQ(ProgressBarCaption(QStringLiteral(" %"), 12.34f), QStringLiteral(" % 12.3"));
}

namespace {

QImage Paint(float value, QSize size = {102, 20})
{
    QImage img(size, QImage::Format_RGB32);
    // A new QImage has undefined contents; the white background also lets the test see which
    // pixels the bar left untouched.
    img.fill(Qt::white);
    QPainter p(&img);
    // An empty caption font height keeps the text out of the sampled row: sample the top track row.
    DrawProgressBar(p, img.rect(), QFont(), value, QString());
    return img;
}

// Counts only pixels of exactly the fill colour, so a column blended with the track or the
// background is not included.
int FilledColumns(const QImage &img, int row)
{
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, row) == qRgb(0x84, 0xC1, 0xFF)) ++n;
    return n;
}

} // namespace

TEST(ProgressBar, PlainFillFollowsTheValue)
{
    // The work rectangle is the bar less one pixel each side; the track and the fill reach one
    // column and one row further (to the bar's right and bottom edge pixels).
    const QRect rect(0, 0, 102, 20);
    // The width is the value's share of the 101 track columns, cut to a whole number: 50 gives
    // 50.5 and so 50, 150 gives 151.5 and so 151, 2 gives 2.02 and so 2.
    EXPECT_EQ(ProgressBarFillRect(rect, 0).width(), 0);
    EXPECT_EQ(ProgressBarFillRect(rect, 50), QRect(1, 1, 50, 19)) << "trunc(50 / 100 x 101)";
    EXPECT_EQ(ProgressBarFillRect(rect, 100), QRect(1, 1, 101, 19));
    EXPECT_EQ(ProgressBarFillRect(rect, 150).width(), 151) << "past the track, clipped by the painter only";
    EXPECT_EQ(ProgressBarFillRect(rect, 2).width(), 2);

    // Rows 2 (below the rounded corner) of the painted pictures.
    EXPECT_EQ(FilledColumns(Paint(0), 2), 0) << "the track only";
    EXPECT_EQ(Paint(0).pixel(50, 2), qRgb(0xEB, 0xEB, 0xEB));
    EXPECT_EQ(Paint(0).pixel(101, 2), qRgb(0xEB, 0xEB, 0xEB)) << "the track's last column";
    // Column 0 lies outside the track, which starts at column 1, and keeps the white background.
    EXPECT_EQ(Paint(0).pixel(0, 2), qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(Paint(0).pixel(50, 19), qRgb(0xEB, 0xEB, 0xEB)) << "the track's last row";
    EXPECT_EQ(FilledColumns(Paint(50), 2), 50);
    EXPECT_EQ(FilledColumns(Paint(100), 2), 101);
    const QImage over = Paint(150);
    // The computed width is 151, but the picture ends at column 101, so columns 1 to 101 are
    // filled.
    EXPECT_EQ(FilledColumns(over, 2), 101) << "everything from the track's start to the picture's edge";
    // Value 2: the filled part is narrower than the square end, which is not drawn.
    EXPECT_LE(FilledColumns(Paint(2), 2), 2);
}

TEST(ProgressBar, RestoresThePainter)
{
    QImage img(60, 16, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Pen, brush and font get unusual values, so that any setting left behind by the drawing shows
    // up in the checks.
    const QPen pen(QColor(1, 2, 3));
    p.setPen(pen);
    p.setBrush(QColor(4, 5, 6));
    QFont f;
    f.setPixelSize(31);
    p.setFont(f);
    // A caption is given this time, so that the text is drawn too, with a font other than the
    // painter's own 31 pixel one.
    DrawProgressBar(p, img.rect(), QFont(), 60, QStringLiteral("%"));
    EXPECT_EQ(p.pen().color(), QColor(1, 2, 3));
    EXPECT_EQ(p.brush().color(), QColor(4, 5, 6));
    EXPECT_EQ(p.font().pixelSize(), 31);
}
