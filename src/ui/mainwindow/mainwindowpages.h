// The pages inside the main window.
//
//   RefitPageGrids(form)         spreads the columns of every grid of the window again and repaints it
//                                (window shown or resized, an installation opened)
//   MakePageHost(form)           the part of the window a page may use (ui/pages/page.h)
#pragma once

#include <memory>

class PageHost;
class TForm6;

void RefitPageGrids(TForm6 &form);
std::unique_ptr<PageHost> MakePageHost(TForm6 &form);
