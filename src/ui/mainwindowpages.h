// The contents of the main window's pages.
//
//   BuildPageContents(form)   fills the tab sheets (each page's own code adds its grids and editors to
//                             the sheet's layout); runs once while the window is created, before the
//                             window's texts are assigned
//   RefitPageGrids(form)      spreads the columns of the pages' grids again (window shown or resized)
#pragma once

class TForm6;

void BuildPageContents(TForm6 &form);
void RefitPageGrids(TForm6 &form);
