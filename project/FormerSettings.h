#pragma once
// What the former and the angled former store alike: the readers and writers of their keys,
// the lightening-hole and split settings, and the check that keeps enum-like values inside
// the range the construction steps read.
#include "core/IniFile.h"
#include "platform/afx/String.h"
#include "project/IniLists.h"

#include <vector>

namespace formersettings
{
// Reads one key with its load default.
struct Reader
{
    CIniFile& ini;
    const CString& section;
    void operator()(const char* key, int& v, int def) const { v = ini.GetInt(section, key, def); }
    void operator()(const char* key, short& v, int def) const
    {
        v = static_cast<short>(ini.GetInt(section, key, def));
    }
    void operator()(const char* key, double& v, double def) const
    {
        v = inilists::SaneDouble(ini, section, key, def);
    }
};

struct Writer
{
    CIniFile& ini;
    const CString& section;
    void operator()(const char* key, const int& v, int) const { ini.WriteInt(section, key, v); }
    void operator()(const char* key, const short& v, int) const { ini.WriteInt(section, key, v); }
    void operator()(const char* key, const double& v, double) const { ini.WriteDouble(section, key, v); }
};

// The lightening holes, in their stored order.
template <class Self, class F> void VisitHoleSettings(Self& o, const F& f)
{
    f("APPLICA_ALLEGG", o.APPLICA_ALLEGG, 0);
    f("SpessoreAlleggMM", o.SpessoreAlleggMM, 8.0);
    f("ALLEGG_KEEP_VERT", o.ALLEGG_KEEP_VERT, 0);
    f("ALLEGG_KEEP_ORIZZ", o.ALLEGG_KEEP_ORIZZ, 0);
    f("TipoAlleggOrizz", o.TipoAlleggOrizz, 0);
    f("YAlleggOrizzMM", o.YAlleggOrizzMM, 0.0);
}

// The splits, in their stored order.
template <class Self, class F> void VisitSplitSettings(Self& o, const F& f)
{
    f("APPLICA_SPLIT_VERT", o.APPLICA_SPLIT_VERT, 0);
    f("APPLICA_SPLIT_ORIZZ", o.APPLICA_SPLIT_ORIZZ, 0);
    f("TipoSplitOrizz", o.TipoSplitOrizz, 0);
    f("YSplitOrizzMM", o.YSplitOrizzMM, 0.0);
    f("SplitOffsetMM", o.SplitOffsetMM, 10.0);
}

// A value outside low .. high becomes the fallback and its key is added to outOfRange (when
// given and not there yet).
void KeepInRange(const CString& key, int& value, int low, int high, int fallback,
                 std::vector<CString>* outOfRange);

// The kinds of the hole and split settings: lightening 0 .. 2, bar and split heights 0 .. 3.
template <class Self> void KeepHoleAndSplitKindsInRange(Self& o, std::vector<CString>* outOfRange)
{
    KeepInRange("APPLICA_ALLEGG", o.APPLICA_ALLEGG, 0, 2, 0, outOfRange);
    KeepInRange("TipoAlleggOrizz", o.TipoAlleggOrizz, 0, 3, 0, outOfRange);
    KeepInRange("TipoSplitOrizz", o.TipoSplitOrizz, 0, 3, 0, outOfRange);
}

// One warning naming every key whose value was replaced; nothing for none.
void ReportOutOfRange(const std::vector<CString>& keys);
} // namespace formersettings
