// Highlight of the tabs of a page control: exactly the active page's tab is highlighted (its text in
// the highlight colour, darker on a light style, lighter on a dark one, always legible on the tab:
// ActiveTabTextColour). RefreshTabHighlights colours the highlighted tabs under `root` again after
// a style change.
#pragma once

class QTabWidget;
class QWidget;

void SetTabHighlighted(QTabWidget *pageControl, int index, bool on);
bool TabHighlighted(const QTabWidget *pageControl, int index);
void HighlightOnly(QTabWidget *pageControl, int index);
void RefreshTabHighlights(QWidget *root);
