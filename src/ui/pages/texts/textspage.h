// Page 17 "EDICION DE TEXTO": the vocabulary of message words (`CDSet_Messaggi`, 187 words numbered
// 0..186) in `DBGrid43`. Word 0 is the empty word "-" and drawn apart; words 1 to 30 are the
// installer's own and the only cells that can be typed over; words 31 and up are fixed and drawn
// grey. A click on a column title orders the list by that column (ascending, then descending).
//
// The order is the page's view only: the words keep their numbers, the catalogue keeps its rows,
// every message combo of the other pages lists the words by number, and an opened installation
// shows its vocabulary by number again.
#pragma once

#include "ui/pages/page.h"

#include <QWidget>

class DBGrid;
class GridRow;
class TDM;
struct GridCell;

class TextsPage : public QWidget, public MainWindowPage
{
    Q_OBJECT
  public:
    static constexpr int kPage = 17;
    // The words the installer may write: numbers 1 to 30.
    static constexpr int kFirstOwnWord = 1;
    static constexpr int kLastOwnWord = 30;

    TextsPage(TDM &dm, PageHost &host);
    ~TextsPage() override;

    static PageEntry Entry();

    void installationOpened() override;

    DBGrid *vocabularyGrid() const { return m_grid; } // DBGrid43

    // Whether the word of a row may be typed over (by its number, whatever the order).
    static bool OwnWord(const GridRow &row);

  private:
    void paintVocabulary(GridCell &cell);
    void DBGrid43TitleClick(int column);

    TDM &m_dm;
    DBGrid *m_grid = nullptr;
};
