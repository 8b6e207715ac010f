#pragma once
// The pictures of the splash window and the About dialog, drawn at run time.
#include <QImage>

// Bitmap 137 of the splash window.
QImage MakeSplashBitmap();
// The picture beside the About texts.
QImage MakeAboutPicture();
