// The steps of the angled former list: one stage run on every angled former in order.
#include "project/OrdinataAngled.h"

#include "core/ModelProgress.h"
#include "project/Progetto.h"

#include <exception>

BOOL COrdinateAngled::RunStep(const char* text, BOOL withProgress, BOOL showWhenEmpty,
                              const AngledWorker& worker)
{
    std::unique_ptr<CModelProgress> progress;
    if (withProgress && (showWhenEmpty || !m_items.empty()))
    {
        CModelProgressRequest request;
        request.text = text;
        progress = MakeModelProgress(request);
    }
    BOOL ok = TRUE;
    const int n = GetSize();
    for (int i = 0; i < n; ++i)
    {
        if (progress)
            progress->Step(i, n);
        BOOL done = FALSE;
        // A stage that throws fails for this former only.
        try
        {
            done = worker(*m_items[static_cast<size_t>(i)], i);
        }
        catch (const std::exception&)
        {
            done = FALSE;
        }
        catch (...)
        {
            done = FALSE;
        }
        if (!done)
            ok = FALSE;
    }
    return ok;
}
