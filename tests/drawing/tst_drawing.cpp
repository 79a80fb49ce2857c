/*
 * Checks that drawing::sceneOf places welds, centroid, load arrows, moment arcs and the governing
 * mark where the group module's numbers put them, at one scale along x and y, and that nothing is
 * drawn outside the frame. Each test first runs the matching group check, then builds a scene from
 * the request and its result for each of three frames: the default one, a very wide one and a very
 * tall one. Connection coordinates are mapped to scene points by the scale, measured from the
 * first band's start, with y negated because scene y grows downward. The helper outside walks
 * every drawn item and reports the first point beyond the frame. Two further tests pin the
 * utilisation colour ramp and confirm that paint leaves every pixel outside its target rectangle
 * untouched.
 */
#include "drawing/GroupDrawing.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

using drawing::GroupScene;
using group::Kind;

// The request types become metatypes so that QTest data columns can hold them and QFETCH can copy
// them back out by value.
Q_DECLARE_METATYPE(group::FilletRequest)
Q_DECLARE_METATYPE(group::AngleInput)
Q_DECLARE_METATYPE(group::ButtRequest)

namespace {

// Two frames of opposite extreme aspect, used beside drawing::DefaultFrame so that every case is
// fitted once into a shape far wider than tall and once into one far taller than wide.
const QRectF Wide(0, 0, 1600, 240);
const QRectF Tall(0, 0, 240, 1600);

// Tests each coordinate on its own within the tolerance, so this is a square box rather than a
// distance; the default 1e-6 absorbs rounding in the scaled arithmetic.
bool near(const QPointF &a, const QPointF &b, double tolerance = 1e-6)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// Formats a point for failure messages, using QString::arg's default number formatting for each
// coordinate.
QString shown(const QPointF &p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// The first thing of the scene outside its frame, or nothing.
QString outside(const GroupScene &scene)
{
    // Widens the frame by 1e-6 on every side, so a point that lies on an edge up to rounding still
    // counts as inside.
    const QRectF frame = scene.frame.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
    // Returns an empty string for a point inside the frame, otherwise the description followed by
    // the point, ready to be used as a failure message.
    const auto check = [&frame](const QPointF &p, const QString &what) {
        return frame.contains(p) ? QString() : what + QStringLiteral(" at ") + shown(p);
    };
    // Reports only the first outlying point of a polygon; the remaining points are not examined
    // once one has failed.
    const auto polygon = [&check](const QPolygonF &points, const QString &what) {
        for (const QPointF &p : points) {
            if (QString fault = check(p, what); !fault.isEmpty())
                return fault;
        }
        return QString();
    };
    // Each drawn item adds one entry to the list, empty when the item lies inside, so the list
    // keeps the drawing order: shapes, bands, arrows, arcs, dimensions, leader, axes, then labels.
    QStringList faults;
    for (const drawing::Shape &shape : scene.shapes)
        faults << polygon(shape.polygon, QStringLiteral("a shape"));
    for (const drawing::Band &band : scene.bands)
        faults << polygon(band.polygon, QStringLiteral("weld ") + band.label);
    for (const drawing::Arrow &arrow : scene.arrows)
        faults << polygon({arrow.line.p1(), arrow.line.p2()},
                          QStringLiteral("arrow ") + arrow.label);
    for (const drawing::Arc &arc : scene.arcs) {
        // An arc is judged by its whole circle's bounding square, centre ± radius on both axes, so
        // it is reported even when only the part outside its sweep would cross the frame.
        const QPointF r(arc.radius, arc.radius);
        faults << polygon({arc.centre - r, arc.centre + r}, QStringLiteral("arc ") + arc.label);
    }
    for (const drawing::Dimension &d : scene.dimensions)
        faults << polygon({d.line.p1(), d.line.p2()}, QStringLiteral("dimension ") + d.text);
    if (scene.leader)
        faults << polygon({scene.leader->p1(), scene.leader->p2()}, QStringLiteral("the leader"));
    for (const QLineF &axis : scene.axes)
        faults << polygon({axis.p1(), axis.p2()}, QStringLiteral("an axis"));
    for (const drawing::Label &label : scene.labels) {
        // Labels are judged by the box that labelRect gives at the scene's text size, so text
        // running past the frame counts as a fault as well.
        const QRectF box = drawing::labelRect(label, scene.textSize);
        faults << polygon({box.topLeft(), box.bottomRight()}, QStringLiteral("text ") + label.text);
    }
    // Dropping the empty entries leaves only faults, still in drawing order; value(0) then gives
    // the first fault, or an empty string when none remain.
    faults.removeAll(QString());
    return faults.value(0);
}

// Builds a fillet request from its kind, dimensions and loads alone; every other member keeps its
// default.
group::FilletRequest filletRequest(Kind kind, group::Dimensions dims, group::Loads loads)
{
    group::FilletRequest request;
    request.kind = kind;
    request.dims = dims;
    request.loads = loads;
    return request;
}

// The parameter order is l, b, h, tf, hw, tw, t1, hf; members not listed here, such as t2 and
// theta, keep their defaults.
group::Dimensions dims(double l, double b, double h, double tf, double hw, double tw, double t1,
                       double hf)
{
    group::Dimensions d;
    d.l = l;
    d.b = b;
    d.h = h;
    d.tf = tf;
    d.hw = hw;
    d.tw = tw;
    d.t1 = t1;
    d.hf = hf;
    return d;
}

// Torsion defaults to zero and e to no value; when e is absent, fillet() expects the shear's line
// of action through the centroid, using value_or.
group::Loads loads(double normal, double shear, double moment, double torsion = 0,
                   std::optional<double> e = std::nullopt)
{
    group::Loads l;
    l.normal = normal;
    l.shear = shear;
    l.moment = moment;
    l.torsion = torsion;
    l.e = e;
    return l;
}

} // namespace

// Each *_data slot crosses its cases with the three frames, and the slot of the same name fetches
// one row at a time.
class TestDrawing final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fillet_data();
    void fillet();
    void custom();
    void angle_data();
    void angle();
    void butt_data();
    void butt();
    void oblique_data();
    void oblique();
    void colours();
    void paintsInAnyFrame();
};

void TestDrawing::fillet_data()
{
    QTest::addColumn<group::FilletRequest>("request");
    QTest::addColumn<QRectF>("frame");
    const group::Dimensions plate = dims(302, 0, 0, 0, 0, 0, 12, 6);
    const group::Dimensions longPlate = dims(9000, 0, 0, 0, 0, 0, 4, 6);
    const group::Dimensions iSection = dims(0, 200, 0, 12, 376, 10, 10, 5);
    const group::Dimensions flatI = dims(0, 2000, 0, 20, 60, 8, 10, 5);
    const group::Dimensions bracket = dims(0, 200, 300, 0, 0, 0, 10, 8);
    const group::Dimensions strip = dims(0, 3000, 60, 0, 0, 0, 10, 6);
    // These are the worked plate example's loads at P = 197.8 kN: normal 0.8P = 158.24, shear 0.6P
    // = 118.68, and moment 0.6P × 0.120 m = 14.2416.
    const group::Loads plateLoads = loads(158.24, 118.68, 14.2416);
    const group::Loads section = loads(100, 300, 150);
    // Negative shear at e = 500, so the arrow must be drawn pointing down the scene along x = 500
    // rather than through the centroid.
    const group::Loads eccentric = loads(0, -200, 0, 0, 500.0);
    const struct
    {
        const char *name;
        Kind kind;
        group::Dimensions dims;
        group::Loads loads;
    } rows[] = {
        {"plate", Kind::Plate, plate, plateLoads},
        {"plate 9 m long, 4 thick", Kind::Plate, longPlate, plateLoads},
        {"i-section", Kind::ISection, iSection, section},
        {"i-section 2 m wide, 100 deep", Kind::ISection, flatI, section},
        {"t-section", Kind::TSection, iSection, section},
        {"three-sided, load at e 500", Kind::ThreeSided, bracket, eccentric},
        {"three-sided strip 3 m by 60", Kind::ThreeSided, strip, eccentric},
        {"four-sided with torsion", Kind::FourSided, bracket, loads(0, 80, 0, 30, 260.0)},
    };
    // Every case is paired with every frame, and the row name joins the case's name with the
    // frame's name.
    for (const auto &row : rows) {
        for (const auto &[frameName, frame] :
             {std::pair {"4:3", drawing::DefaultFrame}, {"wide", Wide}, {"tall", Tall}}) {
            QTest::addRow("%s, %s frame", row.name, frameName)
                << filletRequest(row.kind, row.dims, row.loads) << frame;
        }
    }
}

// The welds, the centroid, the shear's line of action and the governing mark where the
// numbers put them, at one scale along x and y; and nothing outside the frame.
void TestDrawing::fillet()
{
    QFETCH(group::FilletRequest, request);
    QFETCH(QRectF, frame);
    // The check must succeed before a scene is built; on failure the check's own message becomes
    // the test failure.
    const group::Outcome<group::FilletResult> checked = group::checkFillet(request);
    QVERIFY2(checked, checked.error.message.c_str());
    const group::FilletResult &r = *checked;
    const GroupScene scene = drawing::sceneOf(request, r, frame);

    // There is one band per weld, in the result's weld order, so the band index doubles as the
    // weld index below.
    QCOMPARE(scene.bands.size(), r.welds.size());
    const double s = scene.scale;
    QVERIFY(s > 0);
    const group::FilletWeld &first = r.welds[0].weld;
    // The first band's first end anchors the mapping: it corresponds to the first weld's (x1, y1).
    const QPointF origin = scene.bands[0].end1;
    // Maps connection (x, y) into the scene; for example, with s = 2 a point 10 right of and 5
    // above the first weld's start lies at origin + (20, −10).
    const auto at = [&](double x, double y) {
        return origin + QPointF((x - first.x1) * s, -(y - first.y1) * s);
    };
    for (std::size_t i = 0; i < r.welds.size(); ++i) {
        const group::FilletWeld &w = r.welds[i].weld;
        const drawing::Band &band = scene.bands[i];
        QVERIFY2(near(band.end1, at(w.x1, w.y1)) && near(band.end2, at(w.x2, w.y2)),
                 qPrintable(QStringLiteral("weld %1 at %2").arg(i).arg(shown(band.end1))));
        // The band's width is the throat he at scale, but never less than MinBandWidth; the
        // comparison is exact, so the scene must use exactly this expression.
        QCOMPARE(band.width, std::max(r.welds[i].he * s, drawing::MinBandWidth));
        // The band lies along the weld's line, as wide as the throat: on the line's side away
        // from the member, or centred on it where there is no member.
        const QLineF line(band.end1, band.end2);
        // Each corner's distance from the weld line is the cross product of the line and corner
        // vectors divided by the line's length; the largest such distance is the band's extent
        // across the line.
        double widest = 0;
        for (const QPointF &corner : band.polygon) {
            const QLineF toCorner(band.end1, corner);
            widest = std::max(widest,
                              std::abs(line.dx() * toCorner.dy() - line.dy() * toCorner.dx())
                                  / line.length());
        }
        // A full width means the band lies wholly on one side of the line, and half a width means
        // it is centred on it.
        QVERIFY(std::abs(widest - band.width) < 1e-6 || std::abs(widest - band.width / 2) < 1e-6);
        // Beside the member, not over it: the band's far side lies outside the member's outline.
        const QPointF farSide = (band.polygon[2] + band.polygon[3]) / 2;
        QVERIFY2(!scene.shapes.back().polygon.containsPoint(farSide, Qt::OddEvenFill),
                 qPrintable(QStringLiteral("weld %1 over the member").arg(i)));
    }
    // Each result point's utilisation appears as eta1 or eta2 on its weld's band, chosen by which
    // end the point lies at; the values are compared exactly.
    for (const group::Point &p : r.points) {
        const drawing::Band &band = scene.bands[std::size_t(p.weld)];
        QCOMPARE(p.end == 0 ? band.eta1 : band.eta2, p.utilisation);
    }
    // Both the centroid mark and the governing mark must exist and sit at their connection
    // coordinates under the same mapping as the welds.
    QVERIFY(scene.centroid && near(*scene.centroid, at(r.section.x0, r.section.y0)));
    const group::Point &g = r.points[r.governing];
    QVERIFY2(scene.governing && near(*scene.governing, at(g.x, g.y)),
             qPrintable(shown(*scene.governing)));
    // The shear's arrow lies on its line of action, x = e or the centroid's x.
    const double lineX = at(request.loads.e.value_or(r.section.x0), 0).x();
    bool shearDrawn = false;
    for (const drawing::Arrow &arrow : scene.arrows) {
        // Shear arrows are recognised by the "Fy=" prefix of their label; every fillet case here
        // has nonzero shear, so at least one arrow must be found.
        if (!arrow.label.startsWith(QStringLiteral("Fy=")))
            continue;
        shearDrawn = true;
        // Both ends of the arrow share the line's x, which makes the arrow vertical.
        QCOMPARE(arrow.line.p1().x(), lineX);
        QCOMPARE(arrow.line.p2().x(), lineX);
        // Its head points the way the force acts: y up in the connection, down in the scene.
        QCOMPARE(arrow.line.dy() < 0, request.loads.shear > 0);
    }
    QVERIFY(shearDrawn);
    // The moments turn about the centroid.
    for (const drawing::Arc &arc : scene.arcs)
        QVERIFY(near(arc.centre, *scene.centroid));
    // outside is called a second time only to build the failure message.
    QVERIFY2(outside(scene).isEmpty(), qPrintable(outside(scene)));
}

// A custom group along one line: no extent across it, yet a finite scale and everything inside.
void TestDrawing::custom()
{
    group::FilletRequest request;
    request.kind = Kind::Custom;
    // Two collinear welds on x = 0, spanning 0 to 200 and 250 to 450, with hf 6; the group has no
    // width across that line, yet the scale must still come out finite and positive.
    request.welds = {{0, 0, 0, 200, 6}, {0, 250, 0, 450, 6}};
    request.loads = loads(50, 40, 0, 5);
    const group::Outcome<group::FilletResult> checked = group::checkFillet(request);
    QVERIFY2(checked, checked.error.message.c_str());
    for (const QRectF &frame : {drawing::DefaultFrame, Wide, Tall}) {
        const GroupScene scene = drawing::sceneOf(request, *checked, frame);
        QVERIFY(std::isfinite(scene.scale) && scene.scale > 0);
        // The span runs from the first weld's start at y 0 to the second weld's end at y 450, so
        // the scene distance is −450 · scale, negative because scene y points down.
        QCOMPARE(scene.bands[1].end2.y() - scene.bands[0].end1.y(), -450 * scene.scale);
        QVERIFY2(outside(scene).isEmpty(), qPrintable(outside(scene)));
    }
}

void TestDrawing::angle_data()
{
    QTest::addColumn<group::AngleInput>("input");
    QTest::addColumn<QRectF>("frame");
    // The worked angle case: three welds, k1 = 2/3, b = 125, t2 = 12, hf = 8 on every weld, and a
    // tensile force of 1000.
    group::AngleInput worked;
    worked.layout = group::AngleLayout::Three;
    worked.k1 = 2.0 / 3;
    worked.b = 125;
    worked.t2 = 12;
    worked.hf1 = worked.hf2 = worked.hf3 = 8;
    worked.normal = 1000;
    // The other three cases are copies of the worked case that change only the layout, the force,
    // or the given lengths and number of angles.
    group::AngleInput side = worked;
    side.layout = group::AngleLayout::Side;
    group::AngleInput lShape = worked;
    lShape.layout = group::AngleLayout::L;
    lShape.normal = 300;
    // With l1 and l2 given, one angle, and a compressive −400, the force arrow must point left in
    // the scene.
    group::AngleInput checkedLengths = side;
    checkedLengths.l1 = 400;
    checkedLengths.l2 = 200;
    checkedLengths.angles = 1;
    checkedLengths.normal = -400;
    for (const auto &[name, input] : {std::pair {"three sides, design", worked},
                                      {"side welds, design", side},
                                      {"L-shaped", lShape},
                                      {"one angle, compression, check", checkedLengths}}) {
        for (const auto &[frameName, frame] :
             {std::pair {"4:3", drawing::DefaultFrame}, {"wide", Wide}, {"tall", Tall}})
            QTest::addRow("%s, %s frame", name, frameName) << input << frame;
    }
}

// Each weld along its edge of the angle, as long as laid, with its force's share of its
// capacity at both ends.
void TestDrawing::angle()
{
    QFETCH(group::AngleInput, input);
    QFETCH(QRectF, frame);
    const group::Outcome<group::AngleResult> checked = group::checkAngle(input);
    QVERIFY2(checked, checked.error.message.c_str());
    const GroupScene scene = drawing::sceneOf(input, *checked, frame);
    QCOMPARE(scene.bands.size(), checked->welds.size());
    const double s = scene.scale;
    for (std::size_t i = 0; i < checked->welds.size(); ++i) {
        const group::AngleWeld &w = checked->welds[i];
        const drawing::Band &band = scene.bands[i];
        const QLineF line(band.end1, band.end2);
        // Each band is as long as its weld's length at scale, to within 1e-6.
        QVERIFY(std::abs(line.length() - w.length * s) < 1e-6);
        // Both ends of a band show the same ratio, the weld's force divided by its capacity, and
        // the comparison is exact.
        QCOMPARE(band.eta1, w.force / w.capacity);
        QCOMPARE(band.eta2, band.eta1);
    }
    // The back weld runs b above the toe's, both from the angle's end, and the force acts
    // along the angle's centroid, k2·b below its back.
    const double back = scene.bands[0].end1.y();
    for (std::size_t i = 0; i < checked->welds.size(); ++i) {
        // A toe weld lies b · s lower in the scene than the back weld, since scene y grows
        // downward.
        if (checked->welds[i].name == group::AngleWeldName::Toe)
            QVERIFY(std::abs(scene.bands[i].end1.y() - (back + input.b * s)) < 1e-6);
    }
    QCOMPARE(scene.arrows.size(), std::size_t(1));
    const QLineF force = scene.arrows[0].line;
    // The single force arrow lies k2 · b below the back, where k2 comes from the result rather
    // than from the input.
    QVERIFY(std::abs(force.p1().y() - (back + checked->k2 * input.b * s)) < 1e-6);
    // The arrow is horizontal and points right exactly when the normal force is positive, that is,
    // in tension.
    QCOMPARE(force.dy(), 0.0);
    QCOMPARE(force.dx() > 0, input.normal > 0);
    QVERIFY2(outside(scene).isEmpty(), qPrintable(outside(scene)));
}

void TestDrawing::butt_data()
{
    QTest::addColumn<group::ButtRequest>("request");
    QTest::addColumn<QRectF>("frame");
    group::ButtRequest i;
    i.kind = Kind::ButtI;
    i.dims = dims(0, 200, 0, 14, 500, 10, 10, 6);
    i.loads = loads(-100, 300, 200);
    group::ButtRequest t = i;
    t.kind = Kind::ButtT;
    // The T case copies the I's dimensions and loads, changing only the kind and switching on
    // run-off plates.
    t.settings.runoff = true;
    group::ButtRequest deep = i;
    // A 3 m deep web with 120 wide flanges tests whether a very tall group still fits the wide
    // frame.
    deep.dims = dims(0, 120, 0, 10, 3000, 12, 10, 6);
    for (const auto &[name, request] :
         {std::pair {"butt-i", i}, {"butt-t with run-off plates", t}, {"butt-i 3 m deep", deep}}) {
        for (const auto &[frameName, frame] :
             {std::pair {"4:3", drawing::DefaultFrame}, {"wide", Wide}, {"tall", Tall}})
            QTest::addRow("%s, %s frame", name, frameName) << request << frame;
    }
}

// The plates' welds at their places about the neutral axis, the governing mark at the worst
// point's height, nothing outside.
void TestDrawing::butt()
{
    QFETCH(group::ButtRequest, request);
    QFETCH(QRectF, frame);
    const group::Outcome<group::ButtResult> checked = group::checkButtSection(request);
    QVERIFY2(checked, checked.error.message.c_str());
    const GroupScene scene = drawing::sceneOf(request, *checked, frame);
    QCOMPARE(scene.bands.size(), checked->plates.size());
    QVERIFY(scene.centroid);
    const double s = scene.scale;
    // The centroid's scene y serves as the neutral axis; a plate whose top is `top` mm above it is
    // drawn at axis − top · s.
    const double axis = scene.centroid->y();
    for (std::size_t k = 0; k < checked->plates.size(); ++k) {
        const group::ButtPlate &plate = checked->plates[k];
        const drawing::Band &band = scene.bands[k];
        const QRectF box = band.polygon.boundingRect();
        // The band's top must match the plate's top unless the band was widened to MinBandWidth,
        // in which case its edge is allowed to move.
        QVERIFY2(std::abs(box.top() - (axis - plate.top * s)) < 1e-6
                     || band.width == drawing::MinBandWidth,
                 qPrintable(QStringLiteral("plate %1 top at %2").arg(k).arg(box.top())));
        // Either the band's longer side or its width must equal the plate's weld length lw at
        // scale, whichever way the plate runs.
        QVERIFY(std::abs(std::max(box.width(), box.height()) - plate.lw * s) < 1e-6
                || std::abs(box.width() - plate.lw * s) < 1e-6);
    }
    // This loop finds the first point of largest utilisation; the strict > keeps the earliest
    // point on a tie, and starting at −1 lets a zero utilisation still be chosen.
    double worst = -1;
    double y = 0;
    for (const group::ButtPoint &p : checked->points) {
        if (p.utilisation > worst) {
            worst = p.utilisation;
            y = p.y;
        }
    }
    QVERIFY(scene.governing);
    // The governing mark must sit at that point's height relative to the axis.
    QVERIFY(std::abs(scene.governing->y() - (axis - y * s)) < 1e-6);
    QVERIFY2(outside(scene).isEmpty(), qPrintable(outside(scene)));
}

void TestDrawing::oblique_data()
{
    QTest::addColumn<group::ButtRequest>("request");
    QTest::addColumn<QRectF>("frame");
    // A 300 wide plate with its weld at 56.31° under a tensile 800; the other cases use 90° with a
    // compressive −500, and a nearly flat 5°.
    group::ButtRequest r;
    r.kind = Kind::Oblique;
    r.dims.b = 300;
    r.dims.theta = 56.31;
    r.loads.normal = 800;
    group::ButtRequest square = r;
    square.dims.theta = 90;
    square.loads.normal = -500;
    group::ButtRequest flat = r;
    flat.dims.theta = 5;
    for (const auto &[name, request] :
         {std::pair {"56.31°", r}, {"square, compression", square}, {"5°", flat}}) {
        for (const auto &[frameName, frame] :
             {std::pair {"4:3", drawing::DefaultFrame}, {"wide", Wide}, {"tall", Tall}})
            QTest::addRow("%s, %s frame", name, frameName) << request << frame;
    }
}

// The weld crosses the plate's width at θ to the force, which acts along the plate.
void TestDrawing::oblique()
{
    QFETCH(group::ButtRequest, request);
    QFETCH(QRectF, frame);
    const group::Outcome<group::ObliqueResult> checked = group::checkOblique(request);
    QVERIFY2(checked, checked.error.message.c_str());
    const GroupScene scene = drawing::sceneOf(request, *checked, frame);
    QCOMPARE(scene.bands.size(), std::size_t(1));
    const QLineF weld(scene.bands[0].end1, scene.bands[0].end2);
    QVERIFY(std::abs(weld.dy()) - request.dims.b * scene.scale < 1e-6);
    // Converts the weld's angle to the x axis into degrees, with dy negated because scene y grows
    // down; for example, a weld rising 300 over a run of 200 gives atan2(300, 200) ≈ 56.31°.
    const double angle = std::atan2(-weld.dy(), weld.dx()) * 180 / std::numbers::pi;
    // The drawn angle must equal θ to within 1e-9 degrees.
    QVERIFY2(std::abs(angle - request.dims.theta) < 1e-9, qPrintable(QString::number(angle)));
    // Every arrow is horizontal: the force acts along the plate, at right angles to its width.
    for (const drawing::Arrow &arrow : scene.arrows)
        QCOMPARE(arrow.line.dy(), 0.0);
    // The governing mark sits at the weld's midpoint.
    QVERIFY(scene.governing && near(*scene.governing, weld.center()));
    QVERIFY2(outside(scene).isEmpty(), qPrintable(outside(scene)));
}

void TestDrawing::colours()
{
    // Zero, one half and one each map to a fixed colour, and anything at or above one, including 3
    // and infinity, takes the colour for full utilisation.
    QCOMPARE(drawing::utilisationColour(0), QColor(0, 170, 60));
    QCOMPARE(drawing::utilisationColour(0.5), QColor(240, 210, 0));
    QCOMPARE(drawing::utilisationColour(1), QColor(220, 0, 0));
    QCOMPARE(drawing::utilisationColour(3), QColor(220, 0, 0));
    QCOMPARE(drawing::utilisationColour(INFINITY), QColor(220, 0, 0));
}

// The painter keeps inside the rectangle it is given, whatever its shape: what lies outside is
// left as it was.
void TestDrawing::paintsInAnyFrame()
{
    // This is the "three-sided, load at e 500" case from fillet_data.
    const group::FilletRequest request = filletRequest(
        Kind::ThreeSided, dims(0, 200, 300, 0, 0, 0, 10, 8), loads(0, -200, 0, 0, 500.0));
    const group::Outcome<group::FilletResult> checked = group::checkFillet(request);
    QVERIFY(checked);
    // The scene is built without a frame argument; paint is then given each target rectangle in
    // turn.
    const GroupScene scene = drawing::sceneOf(request, *checked);
    // The two targets are one wide and one tall, both offset from the image origin so that
    // unpainted pixels lie on every side.
    for (const QRect target : {QRect(20, 30, 300, 100), QRect(40, 10, 80, 280)}) {
        QImage image(360, 320, QImage::Format_ARGB32);
        // A white fill is the baseline: any pixel that is not white afterwards was painted.
        image.fill(Qt::white);
        QPainter painter(&image);
        drawing::paint(painter, target, scene);
        painter.end();
        bool drawnInside = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool white = image.pixel(x, y) == qRgb(255, 255, 255);
                // A one-pixel margin around the target is tolerated; every pixel beyond that
                // margin must still be white.
                if (target.adjusted(-1, -1, 1, 1).contains(x, y))
                    drawnInside = drawnInside || !white;
                else
                    QVERIFY2(white, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        }
        // Something must actually be drawn inside the target, so an empty paint cannot pass.
        QVERIFY(drawnInside);
    }
}

QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
