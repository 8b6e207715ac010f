/*
 * Numbers each document from a run-wide counter and asks the factory installed at that moment for
 * its print settings; earlier documents are not revisited.
 */
#include "controls/MyDocument.h"

namespace
{
PrintSettingsFactory g_printSettingsFactory;
// Documents made in this run.
int g_nDocCounter = 0;
} // namespace

void SetPrintSettingsFactory(PrintSettingsFactory factory)
{
    g_printSettingsFactory = std::move(factory);
}

CMyDocument::CMyDocument() : m_nDocNumber(++g_nDocCounter)
{
    m_rcDoc.SetRectEmpty();
    if (g_printSettingsFactory)
        m_pPrintSettings = g_printSettingsFactory();
}

CMyDocument::~CMyDocument() = default;
