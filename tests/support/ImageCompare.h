#pragma once
// The one pixel comparer of the picture tests (galleries, control screenshots).
class QImage;

// Pixels of picture off by more than channelTolerance in a colour channel from the pixel of
// reference at the same place; both the same size. With a map, it becomes white with those
// pixels red.
long CountDifferingPixels(const QImage& picture, const QImage& reference, int channelTolerance,
                          QImage* map = nullptr);
