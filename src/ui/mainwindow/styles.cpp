/*
 * Turns a style name into a QPalette and installs it, over the Fusion style, on the whole
 * application. StylePalette checks the name, then takes either Fusion's own palette, touched up by
 * FusionPalette, or a table of colours that Build spreads over the palette roles. Both routes send
 * text colours through Legible, which measures with ContrastRatio and walks along shades from mix.
 * ApplyStyle is the only writer of g_current, the one piece of shared state.
 */
#include "ui/mainwindow/styles.h"

#include "store/texttables.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

namespace {

QString g_current;

// StylePalette fills this by position, so the member order is part of each colour table below:
// moving a member silently swaps colours, and a table one entry short leaves disabledText invalid
// without a compile error.
struct Colours
{
    QColor window, text, base, alternate, button, buttonText, highlight, highlightText, light, dark, shadow;
    QColor disabledText;
};

QPalette Build(Colours c)
{
    // Text that falls short of the minimum contrast on its backgrounds is darkened or lightened.
    c.text = Legible(c.text, {c.window, c.base, c.alternate});
    c.buttonText = Legible(c.buttonText, {c.button});
    c.highlightText = Legible(c.highlightText, {c.highlight});
    c.disabledText = Legible(c.disabledText, {c.window, c.base, c.button});
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.alternate);
    p.setColor(QPalette::ToolTipBase, c.base);
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::PlaceholderText, c.disabledText);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.button);
    p.setColor(QPalette::ButtonText, c.buttonText);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, c.highlight);
    p.setColor(QPalette::HighlightedText, c.highlightText);
    p.setColor(QPalette::Light, c.light);
    p.setColor(QPalette::Midlight, c.button.lighter(110));
    p.setColor(QPalette::Mid, c.button.darker(130));
    p.setColor(QPalette::Dark, c.dark);
    p.setColor(QPalette::Shadow, c.shadow);
    p.setColor(QPalette::Link, c.highlight.lighter(120));
    // The two-argument setColor above writes a role for the active, inactive and disabled groups
    // alike, so the disabled overrides have to come after it.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, c.disabledText);
    p.setColor(QPalette::Disabled, QPalette::Highlight, c.dark);
    return p;
}

QPalette FusionPalette()
{
    QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QPalette p = fusion ? fusion->standardPalette() : QPalette();
    delete fusion;
    // Fusion's own disabled text is too faint to read.
    const QColor disabled =
        Legible(p.color(QPalette::Disabled, QPalette::WindowText),
                {p.color(QPalette::Window), p.color(QPalette::Base), p.color(QPalette::Button)});
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    // Its selection blue is a little light for white text: a darker shade of it.
    QColor highlight = p.color(QPalette::Highlight);
    // Each pass divides the HSV value by 1.05, so twenty passes bring it down to about 38 percent
    // at most; the cap ends the loop even if the ratio is not reached.
    for (int i = 0; i < 20 && ContrastRatio(p.color(QPalette::HighlightedText), highlight) < MinimumContrast;
         ++i)
        highlight = highlight.darker(105);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Highlight, highlight);
    return p;
}

double luminance(const QColor &colour)
{
    // Undoes the sRGB gamma, as the weights below apply to linear light: 150 becomes 0.588 and
    // then about 0.305, while 0 gives 0 and 255 gives 1.
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor c = colour.toRgb();
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

QColor mix(const QColor &from, const QColor &to, double t)
{
    const QColor a = from.toRgb(), b = to.toRgb();
    // Rounds to the nearest integer, so t = 1 gives exactly `to`. Alpha is not carried over; the
    // result is opaque.
    const auto at = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(at(a.red(), b.red()), at(a.green(), b.green()), at(a.blue(), b.blue()));
}

// Fusion's button colour, from which it draws the current tab.
QColor fusionButtonColour(const QPalette &pal)
{
    QColor c = pal.button().color();
    const int val = qGray(c.rgb());
    // Dark buttons are lightened more: grey level 44 gives (180 - 44) / 6 = 22, so lighter(122).
    // From level 169 upwards the factor stays at 101.
    c = c.lighter(100 + std::max(1, (180 - val) / 6));
    c.setHsv(c.hue(), int(c.saturation() * 0.75), c.value());
    return c;
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    // Sorting the luminances makes the argument order irrelevant. The 0.05 keeps the divisor above
    // zero for black; black on white gives 1.05 / 0.05 = 21.
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Legible(const QColor &colour, std::initializer_list<QColor> backgrounds, double ratio)
{
    const auto worst = [&](const QColor &c) {
        // Starts at the highest possible ratio, so with no backgrounds the colour comes back
        // unchanged for any ratio up to 21.
        double w = 21.0;
        for (const QColor &b : backgrounds)
            w = std::min(w, ContrastRatio(c, b));
        return w;
    };
    if (worst(colour) >= ratio) return colour;
    // Towards black on light backgrounds, towards white on dark ones; the first shade that is enough.
    double mean = 0;
    for (const QColor &b : backgrounds)
        mean += luminance(b);
    mean /= double(std::max<size_t>(1, backgrounds.size()));
    // At a luminance of 0.18 black and white contrast about equally: 0.23 / 0.05 = 4.6 against
    // 1.05 / 0.23 = 4.57. The mean picks one direction for all backgrounds together.
    const QColor end = mean > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    // Moves 2 percent of the way per step. The light style's disabled grey 150 has 2.5:1 on its
    // button grey 236; step 14 gives 108 at 4.44:1, step 15 gives 105 at 4.65:1 and is returned.
    // Step 50 is the end colour itself.
    for (int step = 1; step <= 50; ++step) {
        const QColor shade = mix(colour, end, step / 50.0);
        if (worst(shade) >= ratio) return shade;
    }
    // Reached only when even the end colour falls short, as can happen with light and dark
    // backgrounds together; the better of black and white may still miss the ratio.
    const QColor other = end == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    return worst(end) >= worst(other) ? end : other;
}

QColor ActiveTabBackground(const QPalette &palette)
{
    return fusionButtonColour(palette).lighter(104);
}

QColor ActiveTabTextColour(const QPalette &palette)
{
    QColor mark = palette.color(QPalette::Highlight);
    mark = palette.color(QPalette::Window).lightness() > 128 ? mark.darker(140) : mark.lighter(160);
    const QColor tab = ActiveTabBackground(palette);
    return Legible(mark, {tab, tab.lighter(104), palette.color(QPalette::Window)});
}

std::optional<QPalette> StylePalette(const QString &name)
{
    // The name must match the spelling in StyleNames exactly; the lower-casing below only serves
    // the choice of a branch.
    if (!StyleNames().contains(name)) return std::nullopt;
    const QString n = name.toLower();
    if (n == QLatin1String("windows")) return FusionPalette();
    if (n == QLatin1String("light"))
        return Build({QColor(246, 246, 246), QColor(30, 30, 30), QColor(255, 255, 255), QColor(240, 244, 248),
                      QColor(236, 236, 236), QColor(30, 30, 30), QColor(51, 153, 255), QColor(255, 255, 255),
                      QColor(255, 255, 255), QColor(170, 170, 170), QColor(90, 90, 90),
                      QColor(150, 150, 150)});
    if (n == QLatin1String("amakrits"))
        return Build({QColor(58, 52, 48), QColor(232, 224, 214), QColor(40, 36, 33), QColor(52, 46, 42),
                      QColor(74, 66, 60), QColor(240, 232, 222), QColor(214, 120, 40), QColor(255, 255, 255),
                      QColor(100, 90, 82), QColor(30, 26, 24), QColor(12, 10, 9), QColor(130, 120, 110)});
    if (n == QLatin1String("auric"))
        return Build({QColor(44, 44, 48), QColor(236, 220, 170), QColor(30, 30, 33), QColor(40, 40, 44),
                      QColor(62, 60, 58), QColor(245, 225, 160), QColor(200, 160, 40), QColor(20, 20, 20),
                      QColor(90, 88, 84), QColor(22, 22, 24), QColor(8, 8, 8), QColor(125, 118, 100)});
    if (n == QLatin1String("glow"))
        return Build({QColor(34, 38, 46), QColor(210, 225, 240), QColor(22, 25, 31), QColor(30, 34, 41),
                      QColor(48, 54, 66), QColor(220, 235, 250), QColor(0, 150, 220), QColor(255, 255, 255),
                      QColor(70, 80, 96), QColor(16, 18, 22), QColor(4, 5, 6), QColor(110, 120, 135)});
    if (n == QLatin1String("luna"))
        return Build({QColor(236, 233, 216), QColor(0, 0, 0), QColor(255, 255, 255), QColor(244, 242, 232),
                      QColor(244, 243, 238), QColor(0, 0, 0), QColor(49, 106, 197), QColor(255, 255, 255),
                      QColor(255, 255, 255), QColor(172, 168, 153), QColor(113, 111, 100),
                      QColor(161, 161, 146)});
    if (n == QLatin1String("obsidian"))
        return Build({QColor(28, 28, 30), QColor(220, 220, 222), QColor(16, 16, 18), QColor(24, 24, 27),
                      QColor(44, 44, 48), QColor(225, 225, 228), QColor(110, 110, 140), QColor(255, 255, 255),
                      QColor(64, 64, 70), QColor(10, 10, 11), QColor(0, 0, 0), QColor(105, 105, 110)});
    if (n == QLatin1String("silver"))
        return Build({QColor(222, 224, 228), QColor(20, 20, 24), QColor(250, 250, 252), QColor(234, 236, 240),
                      QColor(208, 211, 216), QColor(20, 20, 24), QColor(96, 112, 140), QColor(255, 255, 255),
                      QColor(248, 248, 250), QColor(150, 154, 160), QColor(80, 82, 88),
                      QColor(140, 142, 148)});
    if (n == QLatin1String("sky"))
        return Build({QColor(220, 236, 252), QColor(10, 30, 60), QColor(255, 255, 255), QColor(236, 245, 255),
                      QColor(196, 222, 248), QColor(10, 30, 60), QColor(30, 120, 220), QColor(255, 255, 255),
                      QColor(255, 255, 255), QColor(130, 160, 200), QColor(60, 80, 110),
                      QColor(120, 140, 170)});
    return FusionPalette();
}

bool ApplyStyle(const QString &name)
{
    const std::optional<QPalette> palette = StylePalette(name);
    if (!palette) return false;
    // The style goes in before the palette because switching styles can reset the application
    // palette. The application takes ownership of the new style.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(*palette);
    // indexOf cannot be -1 here, as StylePalette has already found the name in the list.
    g_current = StyleNames().at(StyleNames().indexOf(name));
    return true;
}

QString CurrentStyleName()
{
    return g_current;
}
