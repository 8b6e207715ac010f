#pragma once
// A bitmap-only button whose bitmap holds four state images (normal, pressed, focused,
// disabled), its greys and black mapped to the current system colours.
#include "platform/afx/AfxTypes.h"

#include <QList>
#include <QPixmap>
#include <QPushButton>

class CMappedBitmapButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CMappedBitmapButton(QWidget* parent = nullptr);

    // Takes the place of the parent's control with that id, loads the bitmap and sizes
    // itself to one image; FALSE when either step fails.
    BOOL AutoLoad(UINT controlId, QWidget* parent, UINT bitmapId);
    // Four images of a quarter of the bitmap's width each; TRUE when they were made.
    BOOL LoadBitmap(UINT bitmapId);
    // One image's size, without moving.
    void SizeToContent();
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    const QPixmap& GetImage(int i) const { return m_images[i]; }

    // The standard greys and black of a bitmap in the palette's colours.
    static QImage MapSystemColors(const QImage& bitmap, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QList<QPixmap> m_images;
    int m_nBitmapId = -1;
};
