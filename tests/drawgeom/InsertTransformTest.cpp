// Transforms of block inserts and external references: whatever the operation, the content
// placed afterwards is the old content under the same map, and the insertion point follows.
#include "CadTestSupport.h"
#include "TempDir.h"

#include "core/Transform2D.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadBlocks.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "platform/ui/MessageBox.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace
{
// Fills in x and y only, which is all that the transforms here read from a centre or an axis
// point.
VERTEX At(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// One edit in two forms: apply changes the object through its own method, and map is the same
// change as a bare transform. Both must be given the same numbers, since the tests judge the first
// by the second.
struct Operation
{
    const char* name;
    std::function<void(CCadObject&)> apply;
    CTransform2D map;
};

std::vector<Operation> Operations()
{
    std::vector<Operation> ops;
    // m edits a default-constructed map in place, so each case states only its own step.
    auto add =
        [&](const char* name, std::function<void(CCadObject&)> apply, std::function<void(CTransform2D&)> m)
    {
        Operation op{name, std::move(apply), CTransform2D()};
        m(op.map);
        ops.push_back(std::move(op));
    };
    add(
        "move", [](CCadObject& o) { o.Move(5, -3); }, [](CTransform2D& t) { t.Translate(5, -3); });
    add(
        "rotate", [](CCadObject& o) { o.Rotate(At(1, 2), 0.7); },
        [](CTransform2D& t) { t.RotateAbout(1, 2, 0.7); });
    // The axis is the line y = x, so x and y swap: (4, 1) goes to (1, 4).
    add(
        "mirror", [](CCadObject& o) { o.Mirror(At(0, 0), At(1, 1)); },
        [](CTransform2D& t) { t.MirrorLine(0, 0, 1, 1); });
    add(
        "scale", [](CCadObject& o) { o.Scale(At(2, 0), 1.5); },
        [](CTransform2D& t) { t.ScaleAbout(2, 0, 1.5, 1.5); });
    // Unequal factors about (0, 1): (4, 3) goes to (8, 2).
    add(
        "scale x y", [](CCadObject& o) { o.ScaleXY(At(0, 1), 2, 0.5, nullptr, nullptr, 1); },
        [](CTransform2D& t) { t.ScaleAbout(0, 1, 2, 0.5); });
    // A shear bends right angles, so no mix of a move, a turn and one scale factor can stand in
    // for it. The move comes after the shear.
    CTransform2D shear;
    shear.ShearXAbout(0, 0.3);
    shear.Translate(1, 1);
    // Both lambdas hold a copy of shear, because they run after this function has returned.
    add(
        "affine", [shear](CCadObject& o) { o.Transform(&shear, nullptr, nullptr, 1); },
        [shear](CTransform2D& t) { t = shear; });
    return ops;
}

// The end points of every line of the content, in order.
std::vector<GeoPoint> LineEnds(CGVKCurves* c)
{
    std::vector<GeoPoint> out;
    for (CCadObject* o : *c)
    {
        if (o->type != CAD_OBJ_LINE)
            continue;
        GeoPoint a, b;
        GeoCurveStartPoint(o->curve.get(), &a);
        GeoCurveEndPoint(o->curve.get(), &b);
        out.push_back(a);
        out.push_back(b);
    }
    return out;
}

// Points are paired by index, so an operation must keep the order of the lines and of their ends.
// The size check guards after[i]; when it fails it leaves only this helper, and the calling test
// goes on.
void ExpectMapped(const std::vector<GeoPoint>& before, const std::vector<GeoPoint>& after,
                  const CTransform2D& t)
{
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
    {
        double x = before[i].x, y = before[i].y;
        t.TransformPoint(x, y);
        EXPECT_NEAR(after[i].x, x, 1e-9) << i;
        EXPECT_NEAR(after[i].y, y, 1e-9) << i;
    }
}

using InsertTransformTest = CadTest;

TEST_F(InsertTransformTest, InsertContentFollowsEveryTransform)
{
    // Each operation gets a new drawing, block and insert, so no edit builds on an earlier one.
    for (const Operation& op : Operations())
    {
        SCOPED_TRACE(op.name);
        CGVKCurves d;
        CCadBlock* b = d.GetBlocks()->AddNew(&d, "B");
        b->basePoint = At(1, 1);
        for (double y : {0.0, 3.0})
        {
            CCadObject* l = b->objects->AddNew();
            l->type = CAD_OBJ_LINE;
            l->SetLineSegment(0, y, 4, y + 1);
        }
        CCadObject* o = d.AddNew();
        o->SetBlockInsert(*b, &d, At(10, 5), At(0, 0), 1, 2, 0.25);
        o->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
        const std::vector<GeoPoint> before = LineEnds(o->GetInsertContainer());
        // Taken before the edit and mapped in place further down: from (10, 5), "move" expects
        // (15, 2).
        VERTEX at = o->GetInsertionPoint();
        op.apply(*o);
        // Expanded again so that the lines are read after the edited insert has placed its
        // content.
        o->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
        ExpectMapped(before, LineEnds(o->GetInsertContainer()), op.map);
        op.map.TransformPoint(at.x, at.y);
        EXPECT_NEAR(o->GetInsertionPoint().x, at.x, 1e-9);
        EXPECT_NEAR(o->GetInsertionPoint().y, at.y, 1e-9);
        EXPECT_NE(o->curve, nullptr);
    }
}

TEST_F(InsertTransformTest, ReferenceContentFollowsEveryTransform)
{
    TempDir dir;
    const std::string path = (std::filesystem::path(dir.path()) / "part.tn1").string();
    {
        // The scope ends the writing drawing, so only the saved file carries over to the
        // references below.
        CCadDrawing r;
        r.SetCurves("", nullptr);
        CCadObject* l = r.curves->AddNew();
        l->type = CAD_OBJ_LINE;
        l->SetLineSegment(0, 0, 3, 1);
        ASSERT_TRUE(r.SaveFile(path.c_str(), FALSE));
    }
    for (const Operation& op : Operations())
    {
        SCOPED_TRACE(op.name);
        CCadObject o;
        o.type = CAD_OBJ_XREF;
        auto data = std::make_unique<CCadXRefData>();
        data->path = path.c_str();
        // A placement that is already shifted makes the order count. Scaling by 1.5 about (2, 0)
        // must take content point (0, 0) through (7, 2) to (9.5, 3); scaling first would give (6,
        // 2).
        data->transform.Translate(7, 2);
        o.data = std::move(data);
        ASSERT_TRUE(o.ReloadXRef(CString()));
        const std::vector<GeoPoint> before = LineEnds(o.GetXRefContainer());
        // Keeps the comparisons below from passing on two empty lists.
        ASSERT_EQ(before.size(), 2u);
        op.apply(o);
        ExpectMapped(before, LineEnds(o.GetXRefContainer()), op.map);
        // A reload from the file places it the same way.
        ASSERT_TRUE(o.ReloadXRef(CString()));
        // Still compared with the points from before the edit, so the reload must apply the
        // operation exactly once.
        ExpectMapped(before, LineEnds(o.GetXRefContainer()), op.map);
    }
    // A reference whose file is missing has no outline; its placement still follows, so it
    // loads where the rest of the drawing went.
    for (const Operation& op : Operations())
    {
        SCOPED_TRACE(op.name);
        CCadObject o;
        o.type = CAD_OBJ_XREF;
        auto data = std::make_unique<CCadXRefData>();
        data->path = (path + ".missing").c_str();
        data->transform.Translate(7, 2);
        o.data = std::move(data);
        EXPECT_FALSE(o.ReloadXRef(CString()));
        ASSERT_EQ(o.curve, nullptr);
        op.apply(o);
        CTransform2D want;
        want.Translate(7, 2);
        // The point (1, 1) goes through the stored placement and, separately, through the first
        // shift and then the operation. For "scale" that is (8, 3), then (11, 4.5).
        double x = 1, y = 1, wx = 1, wy = 1;
        o.GetXRefData()->transform.TransformPoint(x, y);
        want.TransformPoint(wx, wy);
        op.map.TransformPoint(wx, wy);
        EXPECT_NEAR(x, wx, 1e-9);
        EXPECT_NEAR(y, wy, 1e-9);
    }
}
} // namespace
