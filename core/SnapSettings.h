#pragma once
// CSnapSettings: the snap switches a CAD or CAM view reads from the section "Options" of
// the program INI when it is made; the view's commands switch them and nothing saves them.

class CSnapSettings
{
public:
    CSnapSettings() = default;
    virtual ~CSnapSettings() = default;

    void Load();

    int m_bObjectSnap = 1;       // "AbilitaObjectSnap"
    int m_iObjectSnapKinds = 0;  // "TipoObjectSnap" is read but not used: always 0
    int m_bGridSnap = 0;         // "AbilitaGridSnap"
    int m_bPolarSnap = 0;        // "AbilitaPolarSnap"
    int m_bSmartPolarSnap = 1;   // "AbilitaSmartPolarSnap"
    int m_bSmartPolarSnap45 = 0; // "AbilitaSmartPolarSnap45"
    int m_bReserved = 0;         // no key sets it
    int m_bOrthoSnap = 0;        // "AbilitaSnapOrto"
};
