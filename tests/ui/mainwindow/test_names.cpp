// Every table that reaches the main window's controls by component name (the captions, titles and
// items of the main window's texts, the pending splitters, the adaptation to an opened installation,
// the grids of the combo rules) resolves over the whole window with an LT560 installation opened from
// the catalogue: a name that resolves nowhere fails.
#include "ui/support/shell_fixtures.h"

#include "ui/catalogue/cataloguewindow.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/mainwindowtexts.h"
#include "ui/pages/parameters/parameterpages.h"
#include "ui/pages/radio/radiopage.h"

#include <QPushButton>

namespace {

class MainWindowNamesTest : public ProgramTest
{
};

} // namespace

TEST_F(MainWindowNamesTest, EveryNameOfTheNameTablesResolves)
{
    PointSettingsTo(WriteCatalogue(QDir(directory).filePath(QStringLiteral("names.cds")), 1));
    LoggedIn();
    auto *ok = Program().CatalogueWindow()->findChild<QPushButton *>(QStringLiteral("Button_Ok"));
    ASSERT_NE(ok, nullptr);
    ok->click();
    Settle();
    TForm6 *form = Program().MainWindow();
    ASSERT_NE(form, nullptr);

    std::vector<std::pair<const char *, QStringList>> tables;
    tables.emplace_back("captions", MainWindowTextNames());
    QStringList adaptation;
    for (const Adaptation &a : ParameterPages::OpenedAdaptations())
        adaptation << a.name;
    for (const Adaptation &a : RadioPage::OpenedAdaptations())
        adaptation << a.name;
    tables.emplace_back("installation adaptation", adaptation);
    tables.emplace_back("combo rules", ComboChangeDispatch::RuleGridNames());

    QStringList missing;
    for (const auto &[table, names] : tables)
        for (const QString &name : names)
            if (!form->findChild<QObject *>(name))
                missing << QStringLiteral("%1: %2").arg(QString::fromLatin1(table), name);
    EXPECT_TRUE(missing.isEmpty()) << "names that resolve nowhere:\n  " << missing.join("\n  ").toStdString();
}
