#pragma once
// CSplitLines: the split lines of one owner, stored in the owner's section under a name the
// owner gives, applied in list order.
#include "elements/ElementList.h"
#include "elements/SplitLine.h"

class CSplitLines : public CElementList<CSplitLine>
{
public:
    using CElementList::CElementList;

    static CString GetCountKey(const CString& name);
    static CString GetItemKeyPrefix(const CString& name, int index);
    // Deletes every item, then reads the count (bounded by the store) and each item.
    void LoadIni(CIniFile& ini, const CString& section, const CString& name);
    void SaveIni(CIniFile& ini, const CString& section, const CString& name) const;
    void CopyFrom(const CSplitLines& src);

    CSplitLine* AddNew();
    CSplitLine* AddCopy(const CSplitLine& item);

    void ComputeAll(const CGVKCurves* parts);
    void ComputeAllFromEntity(const CCadObject* entity);
    // Every line in list order cuts the parts in place, each on the result of the one
    // before; every line runs, true when all succeeded (true for an empty list).
    BOOL ApplyAll(CGVKCurves* parts) const;
    BOOL Apply(CGVKCurves* parts) const { return ApplyAll(parts); }
};
