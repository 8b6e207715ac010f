#pragma once
// The preview column's body of the wing item dialogs: the viewer, the hidden placeholder
// of its picture control, and the transparency row of the outline's background picture.

class CChildCadViewer;
class QSlider;
class QVBoxLayout;
class QWidget;

struct CPreviewPaneIds
{
    int preview;
    int placeholder;
    int transparency; // the row's label
    int slider;
};

struct CPreviewPane
{
    CChildCadViewer* viewer;
    QSlider* slider;
};

// The controls are children of dialog, the viewer and the row added to column.
CPreviewPane AddPreviewPane(QWidget* dialog, QVBoxLayout* column, const CPreviewPaneIds& ids);
