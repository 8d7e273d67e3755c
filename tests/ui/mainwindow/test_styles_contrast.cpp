// Every one of the nine styles is legible: the contrast of the texts that were hard to read (active
// tab, grid headers, selected rows, disabled text) against what they are drawn on, as a table.
#include "store/texttables.h"
#include "ui/grid/grid.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/styles.h"

#include <QApplication>
#include <QHeaderView>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Measures the contrast ratio between text colours and the backgrounds behind them. For each style
// the first test applies it, builds a tab widget and a grid under it, collects the colour pairs
// from those widgets and from the style's palette, prints one table row per pair and checks it
// against MinimumContrast. The style is application-wide state, so the palette found at the start
// is put back after the loop. The second test checks ContrastRatio and Legible alone, on fixed
// colours.
struct Pair
{
    const char *what;
    QColor text;
    QColor background;
};

TEST(StyleContrast, EveryStyleReachesTheMinimumForEveryTextRole)
{
    const QPalette before = QApplication::palette();
    std::printf("%-10s %-28s %7s\n", "style", "text on background", "ratio");
    // The loop takes its bounds from the list itself, so a style dropped from the list would go
    // unnoticed without this count.
    ASSERT_EQ(StyleNames().count(), 9);
    for (int row = 0; row < StyleNames().count(); ++row) {
        const QString name = StyleNames().at(row);
        // This has to come before the widgets are built, because the header palette and tab
        // colours read below are those of widgets created under the current style.
        ASSERT_TRUE(ApplyStyle(name)) << name.toStdString();
        const QPalette p = *StylePalette(name);

        // The real widgets as the windows make them.
        QTabWidget tabs;
        tabs.addTab(new QWidget, QStringLiteral("Zonas"));
        tabs.addTab(new QWidget, QStringLiteral("Salidas"));
        HighlightOnly(&tabs, 0);
        DBGrid grid;
        const QPalette header = grid.horizontalHeader()->palette();

        const Pair pairs[] = {
            {"active tab", tabs.tabBar()->tabTextColor(0), ActiveTabBackground(tabs.palette())},
            {"active tab on window", tabs.tabBar()->tabTextColor(0), p.color(QPalette::Window)},
            {"grid header", header.color(QPalette::ButtonText), header.color(QPalette::Button)},
            {"grid selected row", GridColors::HighlightText, GridColors::Highlight},
            {"selected row", p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)},
            {"text", p.color(QPalette::Text), p.color(QPalette::Base)},
            {"window text", p.color(QPalette::WindowText), p.color(QPalette::Window)},
            {"button text", p.color(QPalette::ButtonText), p.color(QPalette::Button)},
            {"disabled on window", p.color(QPalette::Disabled, QPalette::WindowText),
             p.color(QPalette::Window)},
            {"disabled on base", p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Base)},
            {"disabled on button", p.color(QPalette::Disabled, QPalette::ButtonText),
             p.color(QPalette::Button)},
        };
        for (const Pair &pair : pairs) {
            const double ratio = ContrastRatio(pair.text, pair.background);
            std::printf("%-10s %-28s %7.2f\n", qPrintable(name), pair.what, ratio);
            EXPECT_GE(ratio, MinimumContrast)
                << name.toStdString() << ": " << pair.what << " " << pair.text.name().toStdString() << " on "
                << pair.background.name().toStdString();
        }
    }
    QApplication::setPalette(before);
}

TEST(StyleContrast, RatiosAndCorrections)
{
    // The two extremes: with relative luminance 1 for white and 0 for black, (1 + 0.05) / (0 +
    // 0.05) = 21.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(QColor(119, 119, 119), Qt::white), 4.48, 0.01);
    // A colour that is enough stays; one that is not moves towards black on light, white on dark.
    EXPECT_EQ(Legible(Qt::black, {Qt::white}), QColor(Qt::black));
    const QColor onLight = Legible(QColor(150, 150, 150), {QColor(246, 246, 246)});
    EXPECT_GE(ContrastRatio(onLight, QColor(246, 246, 246)), MinimumContrast);
    EXPECT_LT(onLight.lightness(), 150);
    // Two backgrounds at once: the result is checked on the lighter one, where light text has less
    // contrast, so 30,30,30 is covered too. The starting lightness is (140 + 40) / 2 = 90 and has
    // to rise.
    const QColor onDark = Legible(QColor(40, 60, 140), {QColor(30, 30, 30), QColor(50, 50, 50)});
    EXPECT_GE(ContrastRatio(onDark, QColor(50, 50, 50)), MinimumContrast);
    EXPECT_GT(onDark.lightness(), QColor(40, 60, 140).lightness());
}

} // namespace
