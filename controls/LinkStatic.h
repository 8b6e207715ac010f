#pragma once
// CLinkStatic: a static text with its own colour, font and cursor that can be made
// clickable; a click in link mode is reported to the owner through clicked().
#include "platform/afx/AfxTypes.h"

#include <QCursor>
#include <QLabel>

#include <optional>

class CLinkStatic : public QLabel
{
    Q_OBJECT
public:
    explicit CLinkStatic(QWidget* parent = nullptr);

    CLinkStatic& SetTextColor(COLORREF colour);
    CLinkStatic& SetLink(BOOL link);
    // The cursor over the control; none restores the default one.
    CLinkStatic& SetLinkCursor(std::optional<QCursor> cursor);

    COLORREF GetTextColor() const { return m_crText; }
    BOOL IsLink() const { return m_bLink; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    COLORREF m_crText;
    BOOL m_bLink = TRUE;
    std::optional<QCursor> m_hCursor;
};
