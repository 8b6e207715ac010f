// The pages of texts, rich-text boxes, dimensions and tolerance frames.
#include "cadeditor/DialObjectProperties.h"
#include "cadeditor/DialRichTextEditor.h"
#include "cadeditor/DialTextStyle.h"
#include "cadeditor/ObjectPropertyValues.h"
#include "controls/ComboBoxSuper.h"
#include "controls/KeyedPropertyTree.h"
#include "controls/PropertyItemKinds.h"
#include "controls/StyleCombos.h"
#include "dimensions/DimKinds.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"

#include <QComboBox>
#include <QPushButton>

#include <cmath>
#include <numbers>

namespace
{
// Angles are held in radians and shown in degrees; this constant serves the conversions both ways.
constexpr double kPi = std::numbers::pi;

CString TypeName(int type)
{
    CString name;
    GetCadObjectTypeName(&name, type);
    return name;
}

// Puts the argument in place of "%1" in the loaded string; a string without that marker comes back
// unchanged.
CString WithArgument(UINT id, const CString& argument)
{
    CString text = LoadResString(id);
    text.Replace("%1", argument);
    return text;
}

// Returns the Qt combo behind either kind of combo row, so callers can treat both alike. The kind
// is checked before each static_cast because the cast itself checks nothing; a null item or
// another kind gives nullptr.
QComboBox* PlainCombo(CPropertyItem* item)
{
    if (item && item->GetKind() == CPropertyItem::KIND_COMBO)
        return static_cast<CPropertyItemCombo*>(item)->GetCombo();
    if (item && item->GetKind() == CPropertyItem::KIND_SUPERCOMBO)
        return static_cast<CPropertyItemSuperCombo*>(item)->GetCombo();
    return nullptr;
}

// Selects the entry of that text, or adds "** VARIES **" (-99) and selects it.
void SelectByText(QComboBox* combo, bool known, const CString& text, const CString& varies, bool super)
{
    // Filling and selecting here is no choice by the user, so the combo's signals stay off until
    // the function returns.
    const QSignalBlocker block(combo);
    const int found = known ? combo->findText(text.ToQString(), Qt::MatchExactly) : -1;
    if (known && found >= 0)
    {
        combo->setCurrentIndex(found);
        return;
    }
    // The value is known but has no entry in the list: the combo is left without a selection
    // rather than showing a wrong name or the varies entry.
    if (known)
    {
        combo->setCurrentIndex(-1);
        return;
    }
    // The flag must match the real class of the combo, as the cast below relies on it. The two
    // kinds also keep an entry's number differently: one through SetItemValue, the other as Qt
    // item data.
    if (super)
    {
        auto* s = static_cast<CComboBoxSuper*>(combo);
        const int entry = s->AddString(varies);
        s->SetItemValue(entry, CDialObjectProperties::kVariesValue);
        s->setCurrentIndex(entry);
    }
    else
    {
        combo->addItem(varies.ToQString(), int(CDialObjectProperties::kVariesValue));
        combo->setCurrentIndex(combo->count() - 1);
    }
}

// Removes each entry that carries the given value. In a plain combo, an entry without item data
// reads as 0, so a call with 0 would remove those entries too.
void RemoveValue(QComboBox* combo, int value, bool super)
{
    // Runs from the end because removing entry i shifts the later ones down; going forward would
    // skip the entry after each removed one.
    for (int i = combo->count() - 1; i >= 0; --i)
    {
        const int v =
            super ? static_cast<CComboBoxSuper*>(combo)->GetItemValue(i) : combo->itemData(i).toInt();
        if (v == value)
            combo->removeItem(i);
    }
}

CString TrimLeft(const CString& text)
{
    CString s = text;
    s.TrimLeft();
    return s;
}
// Result of ChooseStyleToWrite. The Read methods clear the modified flag of the side that lost, so
// the Write methods see at most one style flag set.
enum class StyleChoice
{
    Named,
    Local,
    Neither,
};

// Which of a chosen named style and a pending local one is written: one object keeps the
// local one; for several, the two questions decide.
StyleChoice ChooseStyleToWrite(bool chosen, bool localPending, int count, UINT namedQuestion,
                               UINT localQuestion, const CString& name)
{
    // With only one of the two pending, that one wins and no question is asked. With neither
    // pending the result is Neither.
    bool applyNamed = chosen;
    bool applyLocal = localPending;
    if (chosen && localPending)
    {
        if (count == 1)
            applyNamed = false;
        else
        {
            // Example with three objects and both styles pending: Yes here gives Named; No here
            // and Yes to the second question gives Local; No to both gives Neither. The second
            // question appears only after a No to the first.
            applyNamed = AfxMessageBox(WithArgument(namedQuestion, name), MB_YESNO | MB_ICONWARNING) == IDYES;
            applyLocal = !applyNamed &&
                         AfxMessageBox(LoadResString(localQuestion), MB_YESNO | MB_ICONWARNING) == IDYES;
        }
    }
    return applyNamed ? StyleChoice::Named : applyLocal ? StyleChoice::Local : StyleChoice::Neither;
}
} // namespace

// ---- texts ----

void CDialObjectProperties::ShowTextPage(CPropertyGroup& group)
{
    // Rows show the representative's value where the whole group agrees, and the varies label or
    // entry where it does not. ReadTextRows depends on that label to tell an untouched row from an
    // edited one.
    CCadObject& rep = *group.representative;
    CPropertyItem* cat = AddCategory(TypeName(CAD_OBJ_TEXT));
    CPropertyItem* text = AddEditRow(cat, PROP_TEXT, LoadResString(63963), 0);
    static_cast<CPropertyItemEdit*>(text)->SetText(group.Same(PROP_TEXT) ? rep.GetText() : m_strVaries);
    {
        CPropertyItem* item = AddComboRow(cat, PROP_TEXT_STYLE, LoadResString(63960), true);
        QComboBox* combo = PlainCombo(item);
        if (CTextStyleTable* table = m_pCurves->GetTextStyles())
            FillTextStyleCombo(static_cast<CComboBoxSuper*>(combo), *table);
        // Must follow the filling, which could bring this entry in, and precede the selection, so
        // that the selected index is not shifted by a removal.
        RemoveValue(combo, -4, true);
        const CString name = objprops::TextStyleName(rep);
        // Entries of the text style combo start with two spaces, so the name is looked up with the
        // same indent. A name of "?" counts as unknown and leads to the varies entry, even for a
        // single object.
        SelectByText(combo, group.Same(PROP_TEXT_STYLE) && name != "?", "  " + name, m_strVaries, true);
    }
    if (group.Same(PROP_TEXT_STYLE_LOCAL))
        AddButtonRow(cat, PROP_TEXT_STYLE_LOCAL, LoadResString(63961), ID_MODIFY_TEXT_STYLE);
    if (group.count == 1 && rep.GetType() == CAD_OBJ_TEXT)
        ShowVertexList(rep, AddCategory(63943), false);
}

// Compares the rows with the representative and returns whether anything differs or is pending.
// With write false it changes nothing and asks nothing, so it can serve as a plain check. With
// write true it also sets the modified flags and puts the new values into the representative, from
// where WriteText takes them to an object.
bool CDialObjectProperties::ReadTextRows(CPropertyGroup& group, bool write)
{
    CCadObject& rep = *group.representative;
    const bool localPending = group.Has(PROP_TEXT_STYLE_LOCAL) && group.Same(PROP_TEXT_STYLE_LOCAL) &&
                              group.Modified(PROP_TEXT_STYLE_LOCAL) && m_pLocalTextStyle;
    bool result = group.Has(PROP_TEXT_STYLE_LOCAL) && group.Modified(PROP_TEXT_STYLE_LOCAL);
    CString t;
    if (group.Has(PROP_TEXT) && EditText(PROP_TEXT, &t))
    {
        // The varies label means "untouched" only while the texts differ; if they agree, the same
        // wording is real text. While they differ, any other non-empty entry is a change, even one
        // equal to the representative's text, because the other objects may hold something else.
        const bool same = group.Same(PROP_TEXT);
        // An empty text never changes the texts.
        if ((!ShowsVaries(t) || same) && !t.IsEmpty() && (t != rep.GetText() || !same))
        {
            result = true;
            if (write)
            {
                group.SetModified(PROP_TEXT, true);
                rep.SetTextString(t);
            }
        }
    }
    bool chosen = false;
    int v = 0;
    CString n;
    if (group.Has(PROP_TEXT_STYLE) && SelectedValue(PROP_TEXT_STYLE, &v, &n))
    {
        const bool same = group.Same(PROP_TEXT_STYLE);
        // Staying on the varies entry of a mixed group is no choice. The combo text carries the
        // two-space indent, so the current name gets it too before comparing; without it every
        // unchanged row would look edited.
        if (!(v == kVariesValue && !same) && (n != "  " + objprops::TextStyleName(rep) || !same))
        {
            result = true;
            chosen = true;
            if (write)
                group.SetModified(PROP_TEXT_STYLE, true);
        }
    }
    // The check ends before ChooseStyleToWrite, which can open message boxes.
    if (!write)
        return result;
    // The style table is searched by the bare name, so "  Title" has to become "Title" first.
    n = TrimLeft(n);
    const StyleChoice choice = ChooseStyleToWrite(chosen, localPending, group.count, 63962, 63964, n);
    if (choice == StyleChoice::Named)
    {
        group.SetModified(PROP_TEXT_STYLE_LOCAL, false);
        if (CTextStyleTable* table = m_pCurves->GetTextStyles())
            if (const CTextStyle* style = table->Find(n))
                rep.SetTextStyle(*style);
    }
    else if (choice == StyleChoice::Local)
    {
        // The flag may have been set above when a named style was chosen. Left on, it would make
        // WriteText look up a style by name as well.
        group.SetModified(PROP_TEXT_STYLE, false);
        rep.SetTextStyle(*m_pLocalTextStyle);
    }
    else
    {
        // Both refused: neither style is written.
        group.SetModified(PROP_TEXT_STYLE, false);
        group.SetModified(PROP_TEXT_STYLE_LOCAL, false);
    }
    return result;
}

// Copies the marked properties from the representative to one object and returns whether any was
// written. ReadTextRows must have run with write true before, since the values come from the
// representative and not from the rows.
bool CDialObjectProperties::WriteText(const CPropertyGroup& group, CCadObject& object)
{
    const CCadObject& rep = *group.representative;
    auto wants = [&](int id) { return group.Has(id) && group.Modified(id); };
    bool written = false;
    if (wants(PROP_TEXT))
    {
        object.SetTextString(rep.GetText());
        written = true;
    }
    if (wants(PROP_TEXT_STYLE_LOCAL) && rep.GetTextStyle())
    {
        object.SetTextStyle(*rep.GetTextStyle());
        object.InvalidateCache();
        written = true;
    }
    // The style is taken from the table under the representative's style name. If there is no
    // table or no such name, the object keeps its style and this step does not count as written.
    if (wants(PROP_TEXT_STYLE))
    {
        CTextStyleTable* table = m_pCurves->GetTextStyles();
        if (const CTextStyle* style = table ? table->Find(rep.GetTextStyleName()) : nullptr)
        {
            object.SetTextStyle(*style);
            object.InvalidateCache();
            written = true;
        }
    }
    return written;
}

void CDialObjectProperties::OnModifyTextStyle()
{
    CPropertyGroup* g = ShownGroup();
    if (!g)
        return;
    // The working style is created on the first press, starting from the representative's own
    // style if it has one. While it exists, later presses go on from the earlier edits.
    if (!m_pLocalTextStyle)
    {
        m_pLocalTextStyle = std::make_unique<CTextStyle>();
        if (const CTextStyle* own = g->representative->GetTextStyle())
            *m_pLocalTextStyle = *own;
    }
    // The editor works directly on the pending style, so a copy is needed beforehand to tell
    // whether OK really changed something. OK without a difference does not mark the property.
    const std::unique_ptr<CTextStyle> before = m_pLocalTextStyle->Clone();
    bool ok = false;
    // An editor function, if set, takes the place of the built-in dialog.
    if (m_textStyleEditor)
        ok = m_textStyleEditor(this, *m_pLocalTextStyle);
    else
    {
        CDialTextStyle dialog(m_pLocalTextStyle.get(), this);
        ok = dialog.DoModal() == IDOK;
    }
    if (ok && !m_pLocalTextStyle->IsEqual(*before))
        g->SetModified(PROP_TEXT_STYLE_LOCAL, true);
    m_pApply->setEnabled(HasPendingChanges() != FALSE);
}

// ---- rich-text boxes ----

void CDialObjectProperties::ShowRichTextPage(CPropertyGroup& group)
{
    // Without rich-text data the rows fall back to rotation 0, margin 0, scale 1 and background
    // value 0. A rotation of pi/2 is shown as 90 degrees.
    CCadObject& rep = *group.representative;
    const CCadRichTextData* d = rep.GetRichTextData();
    CPropertyItem* cat = AddCategory(TypeName(CAD_OBJ_TEXT) + " RTF");
    SetEditValue(AddEditRow(cat, PROP_RTF_ROTATION, DegreeLabel(63981), CPropertyItemEdit::EDIT_DECIMAL),
                 group.Same(PROP_RTF_ROTATION), d ? d->rotation * 180.0 / kPi : 0.0, 2);
    {
        auto* edit = static_cast<CPropertyItemEdit*>(
            AddEditRow(cat, PROP_RTF_MARGIN, LoadResString(63982), CPropertyItemEdit::EDIT_INTEGER));
        // The row holds whole numbers, so a margin of 2.6 appears as 3.
        if (group.Same(PROP_RTF_MARGIN))
            edit->SetValueInt(d ? static_cast<int>(std::lround(d->margin)) : 0);
        else
            edit->SetText(m_strVaries);
    }
    SetEditValue(AddEditRow(cat, PROP_RTF_SCALE, LoadResString(63983), CPropertyItemEdit::EDIT_DECIMAL),
                 group.Same(PROP_RTF_SCALE), d ? d->textScale : 1.0, 4);
    {
        CPropertyItem* item = AddComboRow(cat, PROP_RTF_BACKGROUND, LoadResString(63984), false);
        QComboBox* combo = PlainCombo(item);
        combo->addItem(LoadResString(63189).ToQString(), 1);
        combo->addItem(LoadResString(63190).ToQString(), 0);
        FinishComboRow(item, group.Same(PROP_RTF_BACKGROUND), d && d->opaque ? 1 : 0);
    }
    // The content can be edited for a single box only; a group offers just the shared settings
    // above.
    if (group.count == 1)
    {
        AddButtonRow(cat, PROP_RTF_TEXT, LoadResString(63985), ID_EDIT_RICH_TEXT);
        ShowVertexList(rep, AddCategory(63943), false);
    }
}

// Works like ReadTextRows: write false only reports a difference, write true also marks the
// property and changes the representative's data.
bool CDialObjectProperties::ReadRichTextRows(CPropertyGroup& group, bool write)
{
    CCadRichTextData* d = group.representative->GetRichTextData();
    if (!d)
        return false;
    bool any = group.Has(PROP_RTF_TEXT) && group.Modified(PROP_RTF_TEXT);
    // Gives a number only if the row exists, is not an untouched varies row and holds number text.
    // Otherwise the property is left as it is.
    auto number = [&](int id, double* value) -> bool
    {
        CString text;
        if (!group.Has(id) || !EditText(id, &text))
            return false;
        if ((ShowsVaries(text) && !group.Same(id)) || !CPropertyItemEdit::IsNumberText(text))
            return false;
        *value = std::atof(text);
        return true;
    };
    // Notes the change in both modes but returns true only when writing. It stands last in each
    // condition below, so it runs only for a real change and guards the assignment that follows.
    auto mark = [&](int id)
    {
        any = true;
        if (write)
            group.SetModified(id, true);
        return write;
    };
    double v = 0.0;
    if (number(PROP_RTF_ROTATION, &v))
    {
        const double angle = v / 180.0 * kPi;
        // The tolerance is in radians, about 0.0057 degrees, so smaller differences do not count
        // as an edit. In a mixed group any number counts, as the other boxes may have different
        // angles.
        if ((std::fabs(angle - d->rotation) >= 0.0001 || !group.Same(PROP_RTF_ROTATION)) &&
            mark(PROP_RTF_ROTATION))
            d->rotation = angle;
    }
    if (number(PROP_RTF_MARGIN, &v))
    {
        // The fraction is cut off, so 12.7 becomes 12. Values outside 0 to 100 are ignored and the
        // old margin stays.
        const int margin = static_cast<int>(v);
        if (margin >= 0 && margin <= 100 && (margin != d->margin || !group.Same(PROP_RTF_MARGIN)) &&
            mark(PROP_RTF_MARGIN))
            d->margin = margin;
    }
    if (number(PROP_RTF_SCALE, &v))
    {
        if ((std::fabs(v - d->textScale) >= 0.0001 || !group.Same(PROP_RTF_SCALE)) && mark(PROP_RTF_SCALE))
            d->textScale = v;
    }
    int entry = 0;
    if (ComboRowChanged(group, PROP_RTF_BACKGROUND, d->opaque ? 1 : 0, &entry) && mark(PROP_RTF_BACKGROUND))
        d->opaque = entry > 0 ? 1 : 0;
    return any;
}

// Builds the object's new content from marked values of the representative and its own values for
// the rest. If only the scale of three boxes was changed, each keeps its own rotation, margin,
// background and text.
bool CDialObjectProperties::WriteRichText(const CPropertyGroup& group, CCadObject& object)
{
    const CCadRichTextData* from = group.representative->GetRichTextData();
    const CCadRichTextData* own = object.GetRichTextData();
    if (!from || !own)
        return false;
    auto wants = [&](int id) { return group.Has(id) && group.Modified(id); };
    // With nothing marked the object is left alone instead of being rebuilt with its own values.
    if (!wants(PROP_RTF_ROTATION) && !wants(PROP_RTF_MARGIN) && !wants(PROP_RTF_SCALE) &&
        !wants(PROP_RTF_BACKGROUND) && !wants(PROP_RTF_TEXT))
        return false;
    const double rotation = wants(PROP_RTF_ROTATION) ? from->rotation : own->rotation;
    const double scale = wants(PROP_RTF_SCALE) ? from->textScale : own->textScale;
    const double margin = wants(PROP_RTF_MARGIN) ? std::round(from->margin) : own->margin;
    const int opaque = wants(PROP_RTF_BACKGROUND) ? from->opaque : own->opaque;
    const QByteArray rtf = wants(PROP_RTF_TEXT) ? from->rtf : own->rtf;
    // Position and size have no row on this page, so they come from the object itself, not from
    // the representative.
    const VERTEX centre = own->centre;
    const double width = own->width;
    const double height = own->height;
    // SetRichText takes all values at once and runs on a clone, whose result is then copied back
    // into the object.
    std::unique_ptr<CCadObject> copy = object.Clone();
    copy->SetRichText(rtf, centre, width, height, rotation, scale, margin, opaque);
    object.Copy(*copy);
    object.Select(TRUE, 1);
    return true;
}

void CDialObjectProperties::OnEditRichText()
{
    CPropertyGroup* g = ShownGroup();
    CCadRichTextData* d = g ? g->representative->GetRichTextData() : nullptr;
    if (!d)
        return;
    // The text is moved into the editor, and the member is then reset to a defined empty state,
    // since a moved-from array should not be relied on. It is filled again from the editor after
    // the dialog closes.
    CDialRichTextEditor editor(this, std::move(d->rtf));
    d->rtf = QByteArray();
    editor.DoModal();
    d->rtf = editor.GetRtfBlock();
    d->DropPicture();
    // Only the representative has the new text so far; the flag makes WriteRichText carry it over.
    g->SetModified(PROP_RTF_TEXT, true);
}

// ---- dimensions and tolerance frames ----

void CDialObjectProperties::ShowDimensionPage(CPropertyGroup& group)
{
    CCadObject& rep = *group.representative;
    // The heading uses the name of type 17 even when the group's key is 22.
    CPropertyItem* cat = AddCategory(TypeName(17));
    // The measured value and the forced text belong to one dimension, so groups and type 22 get
    // only the style rows.
    if (group.typeKey == 17 && group.count == 1)
    {
        int isAngle = 0;
        double value = GetMeasuredValue(rep, &isAngle);
        // Angles are measured in radians: pi/4 is shown as 45.0000. Other values stay as measured
        // and get a unit label instead of a degree label.
        if (isAngle)
            value = value * 180.0 / kPi;
        AddReadOnlyRow(cat, PROP_MEASUREMENT, isAngle ? DegreeLabel(63996) : UnitLabel(63996),
                       FormatString("%.4f", value));
        group.rowExists[PROP_FORCED_TEXT] = true;
        auto* forced =
            static_cast<CPropertyItemEdit*>(AddEditRow(cat, PROP_FORCED_TEXT, LoadResString(63997), 0));
        forced->SetText(group.Same(PROP_FORCED_TEXT) ? GetDimText(rep) : m_strVaries);
    }
    {
        CPropertyItem* item = AddComboRow(cat, PROP_DIM_STYLE, LoadResString(63988), false);
        QComboBox* combo = PlainCombo(item);
        if (CDimStyleTable* table = m_pCurves->GetDimStyles())
            FillDimStyleCombo(combo, *table);
        RemoveValue(combo, -4, false);
        const CString name = objprops::DimStyleName(rep);
        // These names are stored without the indent used for text styles, so they are compared and
        // looked up as they are.
        SelectByText(combo, group.Same(PROP_DIM_STYLE) && name != "?", name, m_strVaries, false);
    }
    // No dialog edits a dimension style or the tolerance settings here: their buttons stay grey.
    if (group.Same(PROP_DIM_STYLE_LOCAL))
        AddButtonRow(cat, PROP_DIM_STYLE_LOCAL, LoadResString(63987), ID_MODIFY_DIM_STYLE)->SetReadOnly(TRUE);
    if (group.typeKey == 22 && group.Same(PROP_DIM_STYLE_LOCAL) && group.count == 1)
    {
        auto* button = static_cast<CPropertyItemButton*>(
            AddButtonRow(cat, PROP_TOLERANCE, "...", ID_TOLERANCE_SETTINGS));
        button->SetName(LoadResString(63991));
        button->SetReadOnly(TRUE);
    }
    // Rows that were not added are skipped, because dynamic_cast of a null pointer gives null. The
    // inner Qt button is disabled in addition to the row being read-only.
    for (int id : {PROP_DIM_STYLE_LOCAL, PROP_TOLERANCE})
        if (auto* button = dynamic_cast<CPropertyItemButton*>(m_pTree->FindItem(id)))
            if (button->GetButton())
                button->GetButton()->setEnabled(false);
}

// Follows the same two modes as ReadTextRows, with WriteDimension as the step that passes the
// representative's values on.
bool CDialObjectProperties::ReadDimensionRows(CPropertyGroup& group, bool write)
{
    CCadObject& rep = *group.representative;
    const bool localPending = group.Has(PROP_DIM_STYLE_LOCAL) && group.Same(PROP_DIM_STYLE_LOCAL) &&
                              group.Modified(PROP_DIM_STYLE_LOCAL) && m_pLocalDimStyle;
    bool result = group.Has(PROP_DIM_STYLE_LOCAL) && group.Modified(PROP_DIM_STYLE_LOCAL);
    CString t;
    if (group.Has(PROP_FORCED_TEXT) && EditText(PROP_FORCED_TEXT, &t))
    {
        const bool same = group.Same(PROP_FORCED_TEXT);
        // Unlike in ReadTextRows, an empty entry is accepted here, so a forced text can be
        // cleared.
        if ((!ShowsVaries(t) || same) && (t != GetDimText(rep) || !same))
        {
            result = true;
            if (write)
            {
                group.SetModified(PROP_FORCED_TEXT, true);
                SetDimText(rep, t);
            }
        }
    }
    bool chosen = false;
    int v = 0;
    CString n;
    if (group.Has(PROP_DIM_STYLE) && SelectedValue(PROP_DIM_STYLE, &v, &n))
    {
        const bool same = group.Same(PROP_DIM_STYLE);
        if (!(v == kVariesValue && !same) && (n != objprops::DimStyleName(rep) || !same))
        {
            result = true;
            chosen = true;
            if (write)
                group.SetModified(PROP_DIM_STYLE, true);
        }
    }
    if (!write)
        return result;
    const StyleChoice choice = ChooseStyleToWrite(chosen, localPending, group.count, 63989, 63990, n);
    if (choice == StyleChoice::Named)
    {
        group.SetModified(PROP_DIM_STYLE_LOCAL, false);
        if (CDimStyleTable* table = m_pCurves->GetDimStyles())
            if (const CDimStyle* style = table->Find(n))
                SetDimStyle(rep, style);
    }
    else if (choice == StyleChoice::Local)
    {
        group.SetModified(PROP_DIM_STYLE, false);
        SetDimStyle(rep, m_pLocalDimStyle.get());
    }
    else
    {
        group.SetModified(PROP_DIM_STYLE, false);
        group.SetModified(PROP_DIM_STYLE_LOCAL, false);
    }
    return result;
}

// Applies the marked properties to one object, after ReadDimensionRows has put them into the
// representative.
bool CDialObjectProperties::WriteDimension(const CPropertyGroup& group, CCadObject& object)
{
    const CCadObject& rep = *group.representative;
    auto wants = [&](int id) { return group.Has(id) && group.Modified(id); };
    bool written = false;
    // One branch serves both cases, because the representative already carries the winning style,
    // named or local. If it has no style, the object keeps its own.
    if ((wants(PROP_DIM_STYLE_LOCAL) || wants(PROP_DIM_STYLE)) && GetDimStyle(rep))
    {
        SetDimStyle(object, GetDimStyle(rep));
        written = true;
    }
    if (wants(PROP_FORCED_TEXT))
    {
        SetDimText(object, GetDimText(rep));
        written = true;
    }
    return written;
}

// Routes the command id given to a button row to its editor; the changes made there stay pending
// in the group.
void CDialObjectProperties::OnButtonCommand(UINT command)
{
    switch (command)
    {
    case ID_MODIFY_TEXT_STYLE:
        OnModifyTextStyle();
        break;
    case ID_EDIT_RICH_TEXT:
        OnEditRichText();
        break;
    default:
        // 3002 and 3003: no dialog edits these here.
        break;
    }
}
