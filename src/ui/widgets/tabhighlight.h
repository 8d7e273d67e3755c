// Highlight of the tabs of a page control: exactly the active page's tab is highlighted (its text in
// the highlight colour, darker on a light style, lighter on a dark one).
#pragma once

class QTabWidget;

void SetTabHighlighted(QTabWidget *pageControl, int index, bool on);
bool TabHighlighted(const QTabWidget *pageControl, int index);
void HighlightOnly(QTabWidget *pageControl, int index);
