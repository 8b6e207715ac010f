/*
 * Checks that DDX_CheckByte shows a nonzero byte as a checked box on loading, and stores exactly 1
 * or 0 on saving.
 */
#include "core/DataExchange.h"
#include "platform/ui/Dialog.h"

#include <QCheckBox>

#include <gtest/gtest.h>

TEST(DataExchange, CheckByteBothWays)
{
    CDialog dialog(1);
    auto* box = new QCheckBox(&dialog);
    CDialog::SetDlgCtrlID(box, 1200);

    struct Case
    {
        BYTE stored;
        bool checked;
    } loads[] = {{0, false}, {1, true}, {7, true}, {255, true}};
    for (const Case& c : loads)
    {
        BYTE flag = c.stored;
        CDataExchange load(&dialog, FALSE);
        DDX_CheckByte(&load, 1200, flag);
        EXPECT_EQ(box->isChecked(), c.checked) << int(c.stored);
        EXPECT_EQ(flag, c.stored); // loading leaves the member alone
    }

    for (bool checked : {true, false})
    {
        box->setChecked(checked);
        // 42 is neither of the two results, so each pass proves that saving really wrote the byte.
        BYTE flag = 42;
        CDataExchange save(&dialog, TRUE);
        DDX_CheckByte(&save, 1200, flag);
        EXPECT_EQ(flag, checked ? 1 : 0);
    }
}
