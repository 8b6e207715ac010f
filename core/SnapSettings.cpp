/*
 * Sets the snap switches from one INI section, passing defaults equal to the class's initial
 * values. Every switch is overwritten, so loading again discards changes made since.
 */
#include "core/SnapSettings.h"

#include "core/IniFile.h"

void CSnapSettings::Load()
{
    CIniFile ini;
    const char* section = "Options";
    m_bObjectSnap = ini.GetInt(section, "AbilitaObjectSnap", 1);
    // "TipoObjectSnap" is not used: the kinds start empty.
    m_iObjectSnapKinds = 0;
    m_bGridSnap = ini.GetInt(section, "AbilitaGridSnap", 0);
    m_bPolarSnap = ini.GetInt(section, "AbilitaPolarSnap", 0);
    m_bSmartPolarSnap = ini.GetInt(section, "AbilitaSmartPolarSnap", 1);
    m_bSmartPolarSnap45 = ini.GetInt(section, "AbilitaSmartPolarSnap45", 0);
    m_bReserved = 0;
    m_bOrthoSnap = ini.GetInt(section, "AbilitaSnapOrto", 0);
}
