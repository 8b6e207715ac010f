#pragma once
// CDialRichTextEditor: dialog 488 "RTF Editor", the editor of a rich-text box's RTF: menu 3
// and toolbar 129 with the zoom, style, font-name and size combos above the rich-text
// control. The RTF moves in at construction; after the run GetRtfBlock gives the text
// (the same bytes when nothing was stored).
#include "platform/ui/Dialog.h"

#include <QByteArray>

#include <map>
#include <memory>

class CTer;
class QAction;
class QComboBox;
class QMenuBar;
class QToolBar;

inline constexpr UINT IDS_CONFIRM_RTF_MODIFICATIONS = 63979;

class CDialRichTextEditor : public CDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 488,
        IDC_TOOLBAR_HOST = 1002,
        IDC_TER = 1004,
        ID_ZOOM_COMBO = 32777,
        ID_STYLE_COMBO = 32785,
        ID_FONT_NAME_COMBO = 32787,
        ID_FONT_SIZE_COMBO = 32788,
        ID_RTF_OK = 34069,
        ID_RTF_CANCEL = 34070,
    };

    // The box's RTF bytes; empty starts with an empty text.
    CDialRichTextEditor(QWidget* pParentWnd, QByteArray rtf);
    ~CDialRichTextEditor() override;

    // The text after the run: the bytes given in unless OK, "E&nd of File" or a confirmed
    // close stored the control's text.
    const QByteArray& GetRtfBlock() const { return m_rtf; }
    bool IsConfirmed() const { return m_bConfirmed; }

    // Runs the command as its menu item or toolbar button would (nothing when disabled).
    void RunCommand(UINT id);
    // The item of a menu or toolbar command; null for ids the editor does not have.
    QAction* GetCommandAction(UINT id) const;
    // Enables and checks the items from the control's state, as before a menu opens.
    void UpdateCommandStates();

    CTer* GetTer() const { return m_pTer; }
    QComboBox* GetZoomCombo() const { return m_pZoom; }
    QComboBox* GetStyleCombo() const { return m_pStyle; }
    QComboBox* GetFontNameCombo() const { return m_pFontName; }
    QComboBox* GetFontSizeCombo() const { return m_pFontSize; }
    QToolBar* GetToolBar() const { return m_pToolBar; }
    QMenuBar* GetMenuBar() const { return m_pMenuBar; }

    void FillStyleCombo();

protected:
    BOOL OnInitDialog() override;
    // The close box and Esc: a modified text asks 63979 first.
    void OnCancel() override;
    void OnOK() override;

private:
    void BuildMenu();
    void BuildToolBar();
    void StoreText();
    QAction* CommandAction(UINT id, const char* text);
    void OnZoomChosen(int index);
    void OnStyleChosen(int index);
    void OnFontNameChosen(int index);
    void OnFontSizeChosen(int index);
    int OnTerNotify(int code, int kind, const void* data);

    CTer* m_pTer = nullptr;
    QMenuBar* m_pMenuBar = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QComboBox* m_pZoom = nullptr;
    QComboBox* m_pStyle = nullptr;
    QComboBox* m_pFontName = nullptr;
    QComboBox* m_pFontSize = nullptr;
    // One action per command id, shared by the menu and the toolbar.
    std::map<UINT, QAction*> m_actions;
    QByteArray m_rtf;
    bool m_bConfirmed = false;
};
