#include "ui/mainwindowpages.h"

#include "ui/mainwindow.h"

void BuildPageContents(TForm6 &form)
{
    // Each page adds its contents here as it is built.
    (void)form;
}

void RefitPageGrids(TForm6 &form)
{
    (void)form;
}
