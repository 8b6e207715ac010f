#pragma once
// CMDITabBar: one tab per document above the frame's MDI area. It shows only with at least
// its minimum count of documents; selecting a tab activates the document, a double click
// maximises it and a right click opens its window menu.
#include <QTabBar>

class QMdiArea;
class QMdiSubWindow;

class CMDITabBar : public QTabBar
{
    Q_OBJECT
public:
    enum : unsigned
    {
        kTop = 1,
        kImages = 2,
        kHideBelowTwo = 4
    };
    explicit CMDITabBar(QWidget* parent = nullptr);

    bool Create(QMdiArea* client, unsigned flags);
    // Rebuilds the tabs from the documents.
    void Update();
    QMdiSubWindow* TabWindow(int index) const;
    // The window's title as its tab shows it: without Qt's "[*]" placeholder.
    static QString TabTitle(const QWidget* window);
    int MinimumCount() const { return m_nMinCount; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QMdiArea* m_pClient = nullptr;
    int m_nMinCount = 1;
    bool m_bImages = false;
    bool m_bTop = true;
    bool m_bUpdating = false;
};
