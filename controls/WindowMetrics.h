#pragma once
// The scroll-bar sizes the preview windows and list panels leave room for: the style's
// scroll-bar extent plus one pixel.
int GetVScrollBarWidth();
int GetHScrollBarHeight();
