// The contents of the main window's pages.
//
//   BuildPageContents(form)      fills the tab sheets (each page's own code adds its grids and editors
//                                to the sheet's layout); runs once while the window is created, before
//                                the window's texts are assigned
//   RefitPageGrids(form)         spreads the columns of every grid of the window again and repaints it
//                                (window shown or resized, an installation opened)
//   ConnectSplitterRefits(form)  binds the pages' splitters (Splitter1..Splitter25, by name) to the grids
//                                each one spreads while it is dragged; splitters bound before are left
//                                alone; gives the number bound now
#pragma once

class TForm6;

void BuildPageContents(TForm6 &form);
void RefitPageGrids(TForm6 &form);
int ConnectSplitterRefits(TForm6 &form);
