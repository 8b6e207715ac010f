// Block definitions brought from one container into another, with the definitions their
// own inserts name, and the tables their entities index mapped by name.
#include "drawing/CadBlockInsert.h"
#include "drawing/CadBlocks.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/GVKCurves.h"
#include "styles/HatchPattern.h"

#include <cmath>

namespace
{
// While a definition is copied in, its container leaves nested inserts to the import.
class ImportPause
{
public:
    explicit ImportPause(CGVKCurves* c) : m_c(c), m_was(c->importsBlocks) { c->importsBlocks = FALSE; }
    ~ImportPause() { m_c->importsBlocks = m_was; }
    ImportPause(const ImportPause&) = delete;
    ImportPause& operator=(const ImportPause&) = delete;

private:
    CGVKCurves* m_c;
    BOOL m_was;
};
} // namespace

int CGVKCurves::ImportBlockDefinition(const CCadBlock* source, int depth, int mode)
{
    if (!source || !blocks)
        return 0;
    CCadBlock* target = blocks->AddNew(this, source->name);
    if (!target)
    {
        if (mode == 0 || (mode == 1 && depth > 0))
            return 1;
        target = blocks->Find(source->name);
        if (!target || target == source)
            return 1;
    }
    {
        ImportPause pause(target->objects.get());
        // Layers and linetypes are mapped by name as the entities are appended.
        target->CopyFrom(*source);
    }
    if (std::fabs(unitFactor) > 1e-12)
        target->unitRatio = target->ratio1 / unitFactor;
    const CGVKCurves* from = source->objects.get();
    CCadBlocks* fromBlocks = from->GetBlocks();
    int result = 1;
    for (int i = 0; i < target->objects->GetSize();)
    {
        CCadObject* e = target->objects->GetAt(i);
        if (CCadRegionData* r = e->GetRegionData();
            r && r->hatchIndex >= 0 && from->GetHatches() && from->GetHatches() != hatches)
            r->hatchIndex = static_cast<std::int16_t>(MapHatch(from->GetHatches()->GetAt(r->hatchIndex)));
        if (CCadBlockInsertData* d = e->GetBlockInsertData())
        {
            if (depth + 1 > kMaxBlockImportNesting)
                return 0;
            const CCadBlock* nested = fromBlocks ? fromBlocks->Find(d->blockName) : nullptr;
            if (!nested)
            {
                // Dropped rather than left naming nothing.
                target->objects->RemoveAt(i);
                continue;
            }
            result = ImportBlockDefinition(nested, depth + 1, mode);
            e->ResetInsertExpansion(this);
        }
        ++i;
    }
    return result;
}

void CGVKCurves::ImportInsertBlock(const CCadObject* source, CCadObject* copy)
{
    if (!copy || !copy->GetBlockInsertData())
        return;
    const CCadBlockInsertData* from = source ? source->GetBlockInsertData() : nullptr;
    CCadBlocks* fromBlocks = from && from->expansion ? from->expansion->GetBlocks() : nullptr;
    if (importsBlocks && fromBlocks && blocks && fromBlocks != blocks)
        if (const CCadBlock* definition = fromBlocks->Find(from->blockName))
            ImportBlockDefinition(definition, 0, 0);
    copy->ResetInsertExpansion(this);
}
