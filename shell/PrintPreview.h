#pragma once
// The print preview of the active document: the multi-page preview over the pages its
// view's printing makes, whose print button prints the active document.
#include "controls/MultiPagePreviewView.h"

#include <memory>

class QWidget;

std::unique_ptr<CMultiPagePreviewView> MakePrintPreview(CPreviewPageSource* pages, QWidget* parent);
