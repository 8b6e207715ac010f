/*
 * Builds the preview over the caller's pages; its print callback looks up the seam when run, not
 * when made.
 */
#include "shell/PrintPreview.h"

#include "shell/ShellSeams.h"

std::unique_ptr<CMultiPagePreviewView> MakePrintPreview(CPreviewPageSource* pages, QWidget* parent)
{
    auto view = std::make_unique<CMultiPagePreviewView>(pages, parent);
    view->m_print = []
    {
        if (ShellSeams().printActiveDocument)
            ShellSeams().printActiveDocument();
    };
    return view;
}
