/*
 * Turns the results of four weld checks (a fillet weld group, the welds of an angle on a gusset, a
 * butt-welded section and an oblique butt weld) into a GroupScene, and paints such a scene with
 * QPainter. Each sceneOf first gathers an Extent in millimetres, then builds a Builder from it;
 * the Builder fixes one scale and a centre and then maps every shape, weld band, arrow, arc,
 * dimension, axis and text into the frame (y turned down). Texts are pushed back into the frame as
 * they are added. paint() fits the whole scene frame into the target rectangle and draws it in
 * layers. labelRect() sizes each text both when it is placed and when it is painted.
 */
#include "drawing/GroupDrawing.h"

#include "check/CheckReport.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace drawing {

namespace {

// sceneOf picks a fillet group's members by comparing a shape's fill with Member, so Support must
// keep a different colour.
const QColor Member(222, 222, 222);
const QColor Support(240, 240, 240);
const QColor AngleLeg(170, 170, 170);
const QColor SigmaFill(120, 160, 230, 140);
const QColor TauFill(230, 160, 90, 140);
const QColor LoadColour(20, 60, 170);
const QColor MarkColour(200, 0, 0);

QString value(double v)
{
    return check::valueText(v);
}

// The extent of what is drawn, in mm with y up.
struct Extent
{
    // The bounds start reversed, so the first add() sets all four.
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    double top = -std::numeric_limits<double>::infinity();

    void add(double x, double y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    void add(const QPolygonF &polygon)
    {
        for (const QPointF &p : polygon)
            add(p.x(), p.y());
    }
};

// The corners go counter-clockwise with y up.
QPolygonF rect(double left, double bottom, double right, double top)
{
    return QPolygonF(
        {QPointF(left, bottom), QPointF(right, bottom), QPointF(right, top), QPointF(left, top)});
}

// The side of a line away from the members it borders (1 along its normal in the scene, -1
// against it, 0 where it borders none or lies inside), probed a little to each side of its
// middle, in mm.
double sideOff(double x1, double y1, double x2, double y2, const std::vector<QPolygonF> &members)
{
    // Example: a line from (0, 0) to (0, 100) with a member over x < 0 has normal (-1, 0), middle
    // (0, 50) and probe 0.1. The point (-0.1, 50) is inside and (0.1, 50) is not, so the result is
    // -1. The probe is a thousandth of the length but at least 1e-3 mm.
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (members.empty() || length == 0)
        return 0;
    const QPointF normal(-(y2 - y1) / length, (x2 - x1) / length);
    const QPointF middle((x1 + x2) / 2, (y1 + y2) / 2);
    const double probe = std::max(length * 1e-3, 1e-3);
    const auto inside = [&members](const QPointF &p) {
        return std::any_of(members.begin(), members.end(), [&p](const QPolygonF &member) {
            return member.containsPoint(p, Qt::OddEvenFill);
        });
    };
    const bool plus = inside(middle + normal * probe);
    const bool minus = inside(middle - normal * probe);
    // Both probes inside (the line runs through a member) or both outside (no member beside it)
    // give no side.
    if (plus == minus)
        return 0;
    // The mm normal (-dy, dx) is, y turned down, the scene's (-dy, -dx): the normalVector()
    // of the scene's direction (dx, -dy) that band() offsets along.
    return plus ? -1 : 1;
}

// The scene under construction: the connection's millimetres mapped into the frame alike along
// x and y (y turned down), centred, with a margin all round for the loads and the texts.
class Builder
{
public:
    // Example: a 600 × 400 frame gives unit 4, textSize 8.8 and margin 68. An extent 200 mm wide
    // and 100 mm high then scales by min(464 / 200, 264 / 100) = 2.32. The single scale keeps the
    // connection's proportions.
    Builder(const Extent &extent, const QRectF &frame)
    {
        m_scene.frame = frame;
        const double side = std::min(frame.width(), frame.height());
        m_unit = side / 100;
        m_scene.textSize = std::clamp(2.2 * m_unit, 7.0, 16.0);
        const double margin = 17 * m_unit;
        double width = extent.right - extent.left;
        double height = extent.top - extent.bottom;
        // A group along one line has no extent across it: a sliver keeps the scale finite.
        const double least = std::max({width, height, 1.0}) * 1e-3;
        width = std::max(width, least);
        height = std::max(height, least);
        m_scene.scale = std::min((frame.width() - 2 * margin) / width,
                                 (frame.height() - 2 * margin) / height);
        m_centre = {(extent.left + extent.right) / 2, (extent.top + extent.bottom) / 2};
    }

    // A point of the connection in the scene.
    QPointF at(double x, double y) const
    {
        // The x offset is added and the y offset is subtracted, because scene y grows downward.
        const QPointF middle = m_scene.frame.center();
        return {middle.x() + (x - m_centre.x()) * m_scene.scale,
                middle.y() - (y - m_centre.y()) * m_scene.scale};
    }
    QPolygonF at(const QPolygonF &polygon) const
    {
        QPolygonF out;
        for (const QPointF &p : polygon)
            out << at(p.x(), p.y());
        return out;
    }
    // A hundredth of the frame's shorter side: the size of marks, arrows and offsets.
    double unit() const { return m_unit; }

    void shape(const QPolygonF &mm, const QColor &fill)
    {
        m_scene.shapes.push_back({at(mm), fill});
    }

    // A weld's band from (x1, y1) to (x2, y2) mm. A fillet weld lies in the corner outside the
    // member's face: where one side of the line is inside one of `members` (mm), the band
    // runs along the line on the other side; otherwise it is centred on the line.
    void band(double x1, double y1, double x2, double y2, double throat, double eta1, double eta2,
              const QString &label, const std::vector<QPolygonF> &members = {})
    {
        // The band is at least MinBandWidth wide, so a thin throat at a small scale stays visible.
        const QPointF p1 = at(x1, y1);
        const QPointF p2 = at(x2, y2);
        const double width = std::max(throat * m_scene.scale, MinBandWidth);
        const QLineF along(p1, p2);
        const QLineF normal = along.normalVector().unitVector();
        const QPointF n = normal.p2() - normal.p1();
        const double side = sideOff(x1, y1, x2, y2, members);
        // Centred, the band spans half its width each way. Beside a member, it spans from the line
        // out to a full width. Example: the sideOff case above, from (0, 0) to (0, 100) mm, gives
        // the scene normal n = (-1, 0) and side -1. So far = (+width, 0): the band lies on the +x
        // side, clear of the member.
        const QPointF near = side == 0 ? -n * (width / 2) : QPointF(0, 0);
        const QPointF far = side == 0 ? n * (width / 2) : n * (side * width);
        // The ends p1 and p2 are kept so paintBands can run the colour gradient from eta1 to eta2
        // along the weld.
        m_scene.bands.push_back({QPolygonF({p1 + near, p2 + near, p2 + far, p1 + far}), p1, p2,
                                 width, eta1, eta2, label});
    }

    // A force in the plane ending at (x, y) mm, pointing along (dx, dy).
    void force(double x, double y, double dx, double dy, const QString &label)
    {
        const QPointF tip = at(x, y);
        // The tip sits on the point and the tail 12 units back; dy is negated for the scene.
        // Callers pass unit directions, so every shaft is 12 units long.
        const QPointF tail = tip - QPointF(dx, -dy) * (12 * m_unit);
        m_scene.arrows.push_back({QLineF(tail, tip), label});
        // The text sits beyond the tail, away from the head. A rightward force's text ends at the
        // tail; an upward force's text hangs below it.
        if (!label.isEmpty())
            // Beside a vertical shaft, not on it.
            text(tail + QPointF(dx != 0 ? 0 : m_unit, 0), label,
                 dx != 0 ? (dx > 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom
                         : Qt::AlignLeft | (dy > 0 ? Qt::AlignTop : Qt::AlignBottom));
    }

    // A force in the plane starting at (x, y) mm and pulling along (dx, dy): a member's end in
    // tension.
    void pull(double x, double y, double dx, double dy, const QString &label)
    {
        const QPointF tail = at(x, y);
        // Unlike force(), the arrow starts at the point, and the text hangs just below the tip.
        const QPointF tip = tail + QPointF(dx, -dy) * (12 * m_unit);
        m_scene.arrows.push_back({QLineF(tail, tip), label});
        if (!label.isEmpty())
            text(tip + QPointF(0, m_unit), label, Qt::AlignRight | Qt::AlignTop);
    }

    void outOfPlane(double x, double y, bool towards, const QString &label)
    {
        const QPointF p = at(x, y);
        // A zero-length line flagged as out of plane; paintLoads draws it as a circle with a dot
        // or a cross.
        m_scene.arrows.push_back({QLineF(p, p), label, true, towards});
        text(p + QPointF(2.5 * m_unit, 2.5 * m_unit), label, Qt::AlignLeft | Qt::AlignTop);
    }

    void moment(double x, double y, double radiusUnits, double sign, const QString &label)
    {
        // A positive moment starts at -60° and turns +300° (counter-clockwise on screen) to end at
        // 240°; a negative one mirrors that. The 60° gap shows where the arrow head lands. The
        // text sits at the arc's start.
        const QPointF c = at(x, y);
        const double radius = radiusUnits * m_unit;
        const double start = sign > 0 ? -60 : 240;
        m_scene.arcs.push_back({c, radius, start, sign > 0 ? 300.0 : -300.0, label});
        const double a = start * std::numbers::pi / 180;
        text(c + QPointF(radius * std::cos(a), -radius * std::sin(a)), label,
             Qt::AlignLeft | Qt::AlignTop);
    }

    // A dimension of the connection from (x1, y1) to (x2, y2) mm, drawn `offset` units to the
    // side given by (dx, dy) (y up).
    void dimension(double x1, double y1, double x2, double y2, double dx, double dy, double offset,
                   const QString &label)
    {
        // The feature line joins the measured points. The dimension line is that line moved
        // `offset` units to the side, and paintDimensions draws extension lines between the two.
        const QLineF feature(at(x1, y1), at(x2, y2));
        const QPointF shift = QPointF(dx, -dy) * (offset * m_unit);
        const QLineF line = feature.translated(shift);
        m_scene.dimensions.push_back({feature, line, label});
        int alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        if (dy > 0)
            alignment = Qt::AlignHCenter | Qt::AlignBottom;
        else if (dy < 0)
            alignment = Qt::AlignHCenter | Qt::AlignTop;
        else if (dx > 0)
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
        else if (dx < 0)
            alignment = Qt::AlignRight | Qt::AlignVCenter;
        // Beside a vertical line the text sits high, clear of the x axis and of forces through
        // the middle.
        const QPointF at = dx != 0 ? line.pointAt(x1 == x2 && y2 > y1 ? 0.8 : 0.2) : line.center();
        text(at + QPointF(dx, -dy) * (0.8 * m_unit), label, alignment);
    }

    void centroid(double x, double y, const Extent &extent)
    {
        m_scene.centroid = at(x, y);
        // Each axis runs 6 units past the extent at both ends.
        const double over = 6 * m_unit;
        const QPointF left = at(extent.left, y) - QPointF(over, 0);
        const QPointF right = at(extent.right, y) + QPointF(over, 0);
        const QPointF top = at(x, extent.top) - QPointF(0, over);
        const QPointF bottom = at(x, extent.bottom) + QPointF(0, over);
        m_scene.axes.emplace_back(left, right);
        m_scene.axes.emplace_back(bottom, top);
        text(right, QStringLiteral("x"), Qt::AlignLeft | Qt::AlignVCenter);
        // At the foot of the axis, so that dimensions over the top have the room.
        text(bottom, QStringLiteral("y"), Qt::AlignHCenter | Qt::AlignTop);
    }

    void governing(double x, double y, const QString &label)
    {
        const QPointF p = at(x, y);
        m_scene.governing = p;
        // The text goes into the frame's corner nearest the point, in the margin the drawing
        // leaves free, with a leader to the mark.
        const QRectF &frame = m_scene.frame;
        // Example: a point above and left of the frame's centre puts the text in the top-left
        // corner, one unit in. The leader then ends at the text box's bottom-right corner.
        const bool left = p.x() <= frame.center().x();
        const bool up = p.y() <= frame.center().y();
        const QPointF corner(left ? frame.left() + m_unit : frame.right() - m_unit,
                             up ? frame.top() + m_unit : frame.bottom() - m_unit);
        const int alignment
            = (left ? Qt::AlignLeft : Qt::AlignRight) | (up ? Qt::AlignTop : Qt::AlignBottom);
        text(corner, label, alignment);
        // The box is taken from the stored label, because text() may have moved its anchor into
        // the frame.
        const QRectF box = labelRect(m_scene.labels.back(), m_scene.textSize);
        const QPointF end(left ? box.right() : box.left(), up ? box.bottom() : box.top());
        const QLineF leader(p, end);
        // From the mark's circle, not its middle.
        m_scene.leader = QLineF(
            leader.pointAt(std::min(1.0, 1.8 * m_unit / std::max(leader.length(), 1e-9))), end);
    }

    // A text at `anchor`, moved into the frame where its box would leave it.
    void text(QPointF anchor, const QString &text, int alignment)
    {
        // Example: a box whose left edge falls 12 units left of the frame moves its anchor 12 to
        // the right. Each edge is measured on the unmoved box.
        const QRectF box = labelRect({anchor, text, alignment}, m_scene.textSize);
        const QRectF &frame = m_scene.frame;
        anchor.rx() += std::max(0.0, frame.left() - box.left());
        anchor.rx() -= std::max(0.0, box.right() - frame.right());
        anchor.ry() += std::max(0.0, frame.top() - box.top());
        anchor.ry() -= std::max(0.0, box.bottom() - frame.bottom());
        m_scene.labels.push_back({anchor, text, alignment});
    }

    // Moves the scene out, so the Builder is spent afterwards.
    GroupScene take() { return std::move(m_scene); }

private:
    GroupScene m_scene;
    QPointF m_centre;
    double m_unit = 1;
};

// Zero counts as positive; the callers pass only non-zero loads.
double sign(double v)
{
    return v < 0 ? -1 : 1;
}

// The loads as given, where they act: shears as arrows on their lines of action (Fy at x = e
// when given), the force out of the plane and the moments at the centroid.
void filletLoads(Builder &out, const group::Loads &loads, double x0, double y0)
{
    // Fy's arrow ends at x = e when e is given, otherwise at the centroid.
    if (loads.shear != 0)
        out.force(loads.e.value_or(x0), y0, 0, sign(loads.shear),
                  QStringLiteral("Fy=") + value(loads.shear) + QStringLiteral(" kN"));
    if (loads.shearX != 0)
        out.force(x0, y0, sign(loads.shearX), 0,
                  QStringLiteral("Fx=") + value(loads.shearX) + QStringLiteral(" kN"));
    if (loads.normal != 0)
        out.outOfPlane(x0, y0, loads.normal > 0,
                       QStringLiteral("Fz=") + value(loads.normal) + QStringLiteral(" kN"));
    // Each moment gets its own radius (5, 7.5 and 10 units), so the arcs drawn about the same
    // centroid do not overlap.
    const struct
    {
        double v;
        const char *name;
        double radius;
    } moments[]
        = {{loads.torsion, "Mz=", 5}, {loads.moment, "Mx=", 7.5}, {loads.momentY, "My=", 10}};
    for (const auto &m : moments) {
        if (m.v != 0)
            out.moment(x0, y0, m.radius, sign(m.v),
                       QString::fromLatin1(m.name) + value(m.v) + QStringLiteral(" kN·m"));
    }
}

// The member's outline in mm, beneath the welds, for a template; nothing for a custom group.
std::vector<std::pair<QPolygonF, QColor>> outlines(const group::FilletRequest &request)
{
    // The Support plate comes first in each list, so the member is painted over it.
    const group::Dimensions &d = request.dims;
    switch (request.kind) {
    case group::Kind::Plate:
        return {{rect(-d.t1 / 2, -d.l / 2, d.t1 / 2, d.l / 2), Member}};
    case group::Kind::ISection: {
        const double y = d.hw / 2;
        const double b = d.b / 2;
        const double w = d.tw / 2;
        const double o = y + d.tf;
        return {{QPolygonF({{-b, o},
                            {b, o},
                            {b, y},
                            {w, y},
                            {w, -y},
                            {b, -y},
                            {b, -o},
                            {-b, -o},
                            {-b, -y},
                            {-w, -y},
                            {-w, y},
                            {-b, y}}),
                 Member}};
    }
    case group::Kind::TSection: {
        const double b = d.b / 2;
        const double w = d.tw / 2;
        // The web stands from y = 0 to hw, and the flange sits on top of it up to hw + tf.
        const double o = d.hw + d.tf;
        return {
            {QPolygonF(
                 {{-b, o}, {b, o}, {b, d.hw}, {w, d.hw}, {w, 0}, {-w, 0}, {-w, d.hw}, {-b, d.hw}}),
             Member}};
    }
    case group::Kind::ThreeSided: {
        // The lapped plate runs on past the support to the load.
        const double reach = std::max(d.b * 1.4, request.loads.e.value_or(0) + 0.1 * d.b);
        return {{rect(-0.15 * d.b, -0.65 * d.h, d.b, 0.65 * d.h), Support},
                {rect(0, -d.h / 2, reach, d.h / 2), Member}};
    }
    case group::Kind::FourSided:
        return {{rect(-0.15 * d.b, -0.65 * d.h, 1.15 * d.b, 0.65 * d.h), Support},
                {rect(0, -d.h / 2, d.b, d.h / 2), Member}};
    default:
        return {};
    }
}

void filletDimensions(Builder &out, const group::FilletRequest &request)
{
    const group::Dimensions &d = request.dims;
    // Dimension texts use inputText, like the values typed in; loads and stresses use valueText.
    const auto mm = [](const char *name, double v) -> QString {
        return QString::fromLatin1(name) + QStringLiteral("=") + check::inputText(v);
    };
    switch (request.kind) {
    case group::Kind::Plate:
        out.dimension(d.t1 / 2, -d.l / 2, d.t1 / 2, d.l / 2, 1, 0, 6, mm("l", d.l));
        break;
    case group::Kind::ISection:
        out.dimension(-d.b / 2, d.hw / 2 + d.tf, d.b / 2, d.hw / 2 + d.tf, 0, 1, 5, mm("b", d.b));
        out.dimension(-d.b / 2, -d.hw / 2, -d.b / 2, d.hw / 2, -1, 0, 5, mm("hw", d.hw));
        break;
    case group::Kind::TSection:
        out.dimension(-d.b / 2, d.hw + d.tf, d.b / 2, d.hw + d.tf, 0, 1, 5, mm("b", d.b));
        out.dimension(-d.b / 2, 0, -d.b / 2, d.hw, -1, 0, 5, mm("hw", d.hw));
        break;
    case group::Kind::ThreeSided:
    case group::Kind::FourSided:
        // For three- and four-sided groups, h is shown on the support's left edge and b below it.
        // e, when given, goes above the support.
        out.dimension(-0.15 * d.b, -d.h / 2, -0.15 * d.b, d.h / 2, -1, 0, 3, mm("h", d.h));
        out.dimension(0, -0.65 * d.h, d.b, -0.65 * d.h, 0, -1, 3, mm("b", d.b));
        if (request.loads.e)
            out.dimension(0, 0.65 * d.h, *request.loads.e, 0.65 * d.h, 0, 1, 3,
                          mm("e", *request.loads.e));
        break;
    default:
        break;
    }
}

// The fillet symbols σf and τf are used for fillet points; plain σ and τ for butt welds.
QString pointText(double sigmaF, double tauF, double eta, bool fillet)
{
    const QString s = fillet ? QStringLiteral("σf=") : QStringLiteral("σ=");
    const QString t = fillet ? QStringLiteral("τf=") : QStringLiteral("τ=");
    return s + value(sigmaF) + QStringLiteral(" N/mm²\n") + t + value(tauF)
        + QStringLiteral(" N/mm²\nη=") + check::valueText(eta);
}

} // namespace

QColor utilisationColour(double utilisation)
{
    // A value that is not finite shows as fully used (red). Example: u = 0.75 lies halfway from
    // yellow (240, 210, 0) to red (220, 0, 0), so it gives (230, 105, 0).
    const double u = std::clamp(std::isfinite(utilisation) ? utilisation : 1.0, 0.0, 1.0);
    const QColor green(0, 170, 60);
    const QColor yellow(240, 210, 0);
    const QColor red(220, 0, 0);
    const auto mix = [](const QColor &a, const QColor &b, double f) {
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f),
                                float(a.greenF() + (b.greenF() - a.greenF()) * f),
                                float(a.blueF() + (b.blueF() - a.blueF()) * f));
    };
    return u < 0.5 ? mix(green, yellow, u / 0.5) : mix(yellow, red, (u - 0.5) / 0.5);
}

QRectF labelRect(const Label &label, double textSize)
{
    // This is an estimate without font metrics: an ASCII character counts as 0.62 of textSize and
    // any other character (σ, η, CJK) as a full textSize; lines are 1.3 textSize apart. Example:
    // "Fy=10 kN" at textSize 10 gives a box 49.6 × 13.
    const QStringList lines = label.text.split(QLatin1Char('\n'));
    double width = 0;
    for (const QString &line : lines) {
        double w = 0;
        for (const QChar c : line)
            w += (c.unicode() < 0x80 ? 0.62 : 1.0) * textSize;
        width = std::max(width, w);
    }
    const double height = double(lines.size()) * 1.3 * textSize;
    // Without AlignLeft or AlignRight (AlignHCenter included) the box is centred on the anchor;
    // the same holds vertically.
    double left = label.anchor.x() - width / 2;
    if ((label.alignment & Qt::AlignLeft) != 0)
        left = label.anchor.x();
    else if ((label.alignment & Qt::AlignRight) != 0)
        left = label.anchor.x() - width;
    double top = label.anchor.y() - height / 2;
    if ((label.alignment & Qt::AlignTop) != 0)
        top = label.anchor.y();
    else if ((label.alignment & Qt::AlignBottom) != 0)
        top = label.anchor.y() - height;
    return {left, top, width, height};
}

GroupScene sceneOf(const group::FilletRequest &request, const group::FilletResult &result,
                   const QRectF &frame)
{
    const auto shapes = outlines(request);
    // The extent covers the weld ends, the outlines, the centroid and, when a shear acts at e, the
    // point where its arrow ends.
    Extent extent;
    for (const group::CheckedWeld &w : result.welds) {
        extent.add(w.weld.x1, w.weld.y1);
        extent.add(w.weld.x2, w.weld.y2);
    }
    for (const auto &[polygon, fill] : shapes)
        extent.add(polygon);
    const group::Section &s = result.section;
    extent.add(s.x0, s.y0);
    if (request.loads.e && request.loads.shear != 0)
        extent.add(*request.loads.e, s.y0);

    Builder out(extent, frame);
    // Only the member shapes count for sideOff, so a weld along the support's edge is not pushed
    // off it.
    std::vector<QPolygonF> members;
    for (const auto &[polygon, fill] : shapes) {
        out.shape(polygon, fill);
        if (fill == Member)
            members.push_back(polygon);
    }
    // There are two utilisations per weld, one per end, indexed as weld·2 + end. Ends with no
    // result stay 0 and show green.
    std::vector<double> eta(result.welds.size() * 2, 0);
    for (const group::Point &p : result.points)
        eta[std::size_t(p.weld) * 2 + std::size_t(p.end)] = p.utilisation;
    for (std::size_t i = 0; i < result.welds.size(); ++i) {
        const group::FilletWeld &w = result.welds[i].weld;
        out.band(w.x1, w.y1, w.x2, w.y2, result.welds[i].he, eta[2 * i], eta[2 * i + 1],
                 QString::number(i), members);
    }
    out.centroid(s.x0, s.y0, extent);
    filletLoads(out, request.loads, s.x0, s.y0);
    filletDimensions(out, request);
    // A governing index past the points means there is none, so no mark or leader is added.
    if (result.governing < result.points.size()) {
        const group::Point &p = result.points[result.governing];
        out.governing(p.x, p.y, pointText(p.sigmaF, p.tauF, p.utilisation, true));
    }
    return out.take();
}

GroupScene sceneOf(const group::AngleInput &input, const group::AngleResult &result,
                   const QRectF &frame)
{
    // The angle along x, its end at x = 0 on the gusset, its toe at y = 0 and its back at
    // y = b, where the other leg stands.
    const double b = input.b;
    // reach is the longest weld, but at least b. It sizes the gusset and the angle's length (1.7 ·
    // reach) so every weld fits.
    double reach = b;
    for (const group::AngleWeld &w : result.welds)
        reach = std::max(reach, w.length);
    const QPolygonF gusset = rect(-0.3 * reach, -0.5 * b, 1.15 * reach, 1.5 * b);
    const QPolygonF angle = rect(0, 0, 1.7 * reach, b);
    const QPolygonF leg = rect(0, b - std::min(input.t1, b / 2), 1.7 * reach, b);
    Extent extent;
    extent.add(gusset);
    extent.add(angle);

    Builder out(extent, frame);
    out.shape(gusset, Support);
    out.shape(angle, Member);
    out.shape(leg, AngleLeg);
    for (const group::AngleWeld &w : result.welds) {
        // A weld with no capacity but a force reads 2.0, which utilisationColour clamps to red.
        // With no force it reads 0.
        const double eta = w.capacity > 0 ? w.force / w.capacity : (w.force > 0 ? 2.0 : 0.0);
        const QString name = check::tableText(group::AngleWeldNames[std::size_t(w.name)].text);
        const double length = w.length > 0 ? w.length : 0;
        const QString label = name + QStringLiteral(" hf=") + check::inputText(w.hf)
            + QStringLiteral("\nN=") + value(w.force) + QStringLiteral(" kN, l=") + value(length)
            + QStringLiteral(" mm");
        switch (w.name) {
        case group::AngleWeldName::Back:
            // Passing the angle as the member puts the back weld's band above y = b, the toe's
            // below y = 0 and the end weld's at x < 0, all on the gusset.
            out.band(0, b, length, b, w.he, eta, eta, label, {angle});
            out.text(out.at(length / 2, b) - QPointF(0, 2 * out.unit()), label,
                     Qt::AlignHCenter | Qt::AlignBottom);
            break;
        case group::AngleWeldName::Toe:
            out.band(0, 0, length, 0, w.he, eta, eta, label, {angle});
            out.text(out.at(length / 2, 0) + QPointF(0, 2 * out.unit()), label,
                     Qt::AlignHCenter | Qt::AlignTop);
            break;
        case group::AngleWeldName::End:
            out.band(0, 0, 0, b, w.he, eta, eta, label, {angle});
            out.text(out.at(0, b / 2) - QPointF(2 * out.unit(), 0), label,
                     Qt::AlignRight | Qt::AlignVCenter);
            break;
        }
    }
    // The force acts along the angle's centroid, k2·b from its back.
    const double yN = b - result.k2 * b;
    const double n = input.normal;
    QString force = QStringLiteral("N=") + value(n) + QStringLiteral(" kN");
    // Two angles add a note to the force's text.
    if (result.angles == 2)
        force += QStringLiteral("（双角钢）");
    const double end = 1.7 * reach;
    // Tension is drawn pulling away from the angle's free end; compression as an arrow pointing
    // back and ending there.
    if (n >= 0)
        out.pull(end, yN, 1, 0, force);
    else
        out.force(end, yN, -1, 0, force);
    out.dimension(1.7 * reach, 0, 1.7 * reach, b, 1, 0, 3,
                  QStringLiteral("b=") + check::inputText(b));
    return out.take();
}

GroupScene sceneOf(const group::ButtRequest &request, const group::ButtResult &result,
                   const QRectF &frame)
{
    const group::Dimensions &d = request.dims;
    const group::ButtSection &s = result.section;
    const double top = s.yTop;
    const double bottom = s.yBottom;
    const double height = top - bottom;
    // The diagrams beside the section, as wide as the flange: σ, then τ.
    const double wide = std::max(d.b / 2, height * 0.2);
    const double gap = 0.3 * std::max(d.b, height * 0.5);
    const double sigmaX = d.b / 2 + wide + gap;
    const double tauX = sigmaX + wide + gap;

    Extent extent;
    extent.add(-d.b / 2, bottom);
    extent.add(d.b / 2, top);
    extent.add(tauX + wide, top);
    // σ may run left of its baseline, so the extent reaches sigmaX − wide.
    extent.add(sigmaX - wide, bottom);

    Builder out(extent, frame);
    const bool isI = request.kind == group::Kind::ButtI;
    out.shape(rect(-d.b / 2, top - d.tf, d.b / 2, top), Member);
    // An I's web stops at the bottom flange; a T has none, so its web runs to the bottom fibre.
    out.shape(rect(-d.tw / 2, isI ? bottom + d.tf : bottom, d.tw / 2, top - d.tf), Member);
    if (isI)
        out.shape(rect(-d.b / 2, bottom, d.b / 2, bottom + d.tf), Member);

    // Returns the first point of that name, or nullptr when the result has none.
    const auto point = [&result](group::ButtPointName name) -> const group::ButtPoint * {
        for (const group::ButtPoint &p : result.points) {
            if (p.name == name)
                return &p;
        }
        return nullptr;
    };
    // Falls back to `otherwise` when `name` is missing, and to 0 when both are.
    const auto eta = [&point](group::ButtPointName name, group::ButtPointName otherwise) {
        const group::ButtPoint *p = point(name);
        p = p != nullptr ? p : point(otherwise);
        return p != nullptr ? p->utilisation : 0.0;
    };
    for (const group::ButtPlate &plate : result.plates) {
        const QString name = check::tableText(group::ButtPlateNames[std::size_t(plate.name)].text);
        const double middle = (plate.bottom + plate.top) / 2;
        switch (plate.name) {
        case group::ButtPlateName::TopFlange: {
            const double e = eta(group::ButtPointName::Top, group::ButtPointName::Top);
            // A flange's weld is a horizontal band through the plate's mid-thickness, as wide as
            // the plate is thick, and centred because no members are passed.
            out.band(-plate.lw / 2, middle, plate.lw / 2, middle, plate.t, e, e, name);
            break;
        }
        case group::ButtPlateName::BottomFlange: {
            const double e = eta(group::ButtPointName::Bottom, group::ButtPointName::Bottom);
            out.band(-plate.lw / 2, middle, plate.lw / 2, middle, plate.t, e, e, name);
            break;
        }
        // The web band runs from the bottom junction's utilisation to the top junction's. A T,
        // which has no bottom junction, uses the bottom point's.
        case group::ButtPlateName::Web:
            out.band(0, plate.bottom, 0, plate.top, plate.t,
                     eta(group::ButtPointName::BottomJunction, group::ButtPointName::Bottom),
                     eta(group::ButtPointName::TopJunction, group::ButtPointName::Top), name);
            break;
        }
    }

    // σ = N/A + M·y/I along the height.
    const group::ButtPoint *pTop = point(group::ButtPointName::Top);
    const group::ButtPoint *pBottom = point(group::ButtPointName::Bottom);
    const double sTop = pTop != nullptr ? pTop->sigma : 0;
    const double sBottom = pBottom != nullptr ? pBottom->sigma : 0;
    // The larger |σ| spans `wide`. Example: σ = -120 at the top and 80 at the bottom place the top
    // at sigmaX − wide and the bottom at sigmaX + 2/3 · wide. The 1e-9 floor keeps two zero
    // stresses from dividing by zero.
    const double sMax = std::max({std::abs(sTop), std::abs(sBottom), 1e-9});
    const double kSigma = wide / sMax;
    out.shape(QPolygonF({{sigmaX, bottom},
                         {sigmaX + sBottom * kSigma, bottom},
                         {sigmaX + sTop * kSigma, top},
                         {sigmaX, top}}),
              SigmaFill);
    out.text(out.at(sigmaX + sTop * kSigma, top) - QPointF(0, out.unit()),
             QStringLiteral("σ=") + value(sTop), Qt::AlignHCenter | Qt::AlignBottom);
    out.text(out.at(sigmaX + sBottom * kSigma, bottom) + QPointF(0, out.unit()),
             QStringLiteral("σ=") + value(sBottom), Qt::AlignHCenter | Qt::AlignTop);

    // τ over the web's weld: through its values at the junctions and at the neutral axis.
    std::vector<std::pair<double, double>> taus;
    // A T's web ends at the bottom fibre, where τ is that point's.
    const auto web
        = {point(group::ButtPointName::BottomJunction) != nullptr
               ? group::ButtPointName::BottomJunction
               : group::ButtPointName::Bottom,
           group::ButtPointName::Neutral,
           point(group::ButtPointName::TopJunction) != nullptr ? group::ButtPointName::TopJunction
                                                               : group::ButtPointName::Top};
    // Points missing from the result are skipped, so taus keeps the bottom-to-top order with two
    // or three entries.
    for (const auto name : web) {
        if (const group::ButtPoint *p = point(name))
            taus.emplace_back(p->y, p->tau);
    }
    const group::ButtPoint *neutral = point(group::ButtPointName::Neutral);
    // The curve is scaled to the neutral axis's τ and drawn only when both that point and at least
    // two values exist.
    if (neutral != nullptr && taus.size() >= 2) {
        const double tMax = std::max(std::abs(neutral->tau), 1e-9);
        const double kTau = wide / tMax;
        // A parabola through the values known (a straight line when there are two).
        const auto tauAt = [&taus](double y) {
            double sum = 0;
            for (std::size_t i = 0; i < taus.size(); ++i) {
                double term = taus[i].second;
                for (std::size_t j = 0; j < taus.size(); ++j) {
                    if (j != i)
                        term *= (y - taus[j].first) / (taus[i].first - taus[j].first);
                }
                sum += term;
            }
            return sum;
        };
        const double y0 = taus.front().first;
        const double y1 = taus.back().first;
        QPolygonF polygon;
        // The polygon starts and ends on the baseline, with 17 samples between, so it closes as a
        // filled diagram.
        polygon << QPointF(tauX, y0);
        constexpr int Steps = 16;
        for (int i = 0; i <= Steps; ++i) {
            const double y = y0 + (y1 - y0) * i / Steps;
            polygon << QPointF(tauX + tauAt(y) * kTau, y);
        }
        polygon << QPointF(tauX, y1);
        out.shape(polygon, TauFill);
        // The τ text is placed at y = 0, the level of the axis that centroid(0, 0, ...) draws
        // below.
        out.text(out.at(tauX + neutral->tau * kTau, 0) + QPointF(out.unit(), 0),
                 QStringLiteral("τ=") + value(neutral->tau), Qt::AlignLeft | Qt::AlignVCenter);
    }

    // The neutral axis across the section and both diagrams.
    Extent across;
    // The x axis spans the section and both diagrams; the y axis spans the section's height at x =
    // 0.
    across.add(-d.b / 2, bottom);
    across.add(tauX, top);
    out.centroid(0, 0, across);
    const group::Loads &loads = request.loads;
    // The shear is drawn halfway into the gap left of the section and ends on the axis.
    if (loads.shear != 0)
        out.force(-d.b / 2 - gap / 2, 0, 0, sign(loads.shear),
                  QStringLiteral("V=") + value(loads.shear) + QStringLiteral(" kN"));
    if (loads.normal != 0)
        out.outOfPlane(0, 0, loads.normal > 0,
                       QStringLiteral("N=") + value(loads.normal) + QStringLiteral(" kN"));
    if (loads.moment != 0)
        out.moment(0, 0, 6, sign(loads.moment),
                   QStringLiteral("M=") + value(loads.moment) + QStringLiteral(" kN·m"));
    out.dimension(-d.b / 2, top, d.b / 2, top, 0, 1, 4,
                  QStringLiteral("b=") + check::inputText(d.b));

    std::size_t worst = 0;
    // A later point replaces the worst only when it is strictly higher, so ties keep the earliest.
    for (std::size_t i = 1; i < result.points.size(); ++i) {
        if (result.points[i].utilisation > result.points[worst].utilisation)
            worst = i;
    }
    if (!result.points.empty()) {
        const group::ButtPoint &p = result.points[worst];
        out.governing(0, p.y, pointText(p.sigma, p.tau, p.utilisation, false));
    }
    return out.take();
}

GroupScene sceneOf(const group::ButtRequest &request, const group::ObliqueResult &result,
                   const QRectF &frame)
{
    const double b = request.dims.b;
    const double theta = request.dims.theta * std::numbers::pi / 180;
    // The weld across the plate at θ to the force, which runs along x.
    const double run = b / 2 / std::tan(theta);
    // The plate runs 0.9 · b past the weld's ends on each side; for the example above, half ≈
    // 237.7.
    const double half = std::abs(run) + 0.9 * b;
    Extent extent;
    extent.add(-half, -b / 2);
    extent.add(half, b / 2);

    Builder out(extent, frame);
    out.shape(rect(-half, -b / 2, half, b / 2), Member);
    const double eta = result.utilisation;
    out.band(-run, -b / 2, run, b / 2, result.t, eta, eta, QString());
    const double n = request.loads.normal;
    const QString force = QStringLiteral("N=") + value(n) + QStringLiteral(" kN");
    // Only the right arrow carries the text; the left one mirrors it without text.
    if (n != 0) {
        // Tension pulls both ends outwards; compression pushes them in.
        if (n > 0) {
            out.pull(half, 0, 1, 0, force);
            out.pull(-half, 0, -1, 0, QString());
        } else {
            out.force(half, 0, -1, 0, force);
            out.force(-half, 0, 1, 0, QString());
        }
    }
    out.dimension(-half, -b / 2, -half, b / 2, -1, 0, 3,
                  QStringLiteral("b=") + check::inputText(b));
    out.text(out.at(run, b / 2) - QPointF(0, out.unit()),
             QStringLiteral("θ=") + check::inputText(request.dims.theta) + QStringLiteral("°"),
             Qt::AlignLeft | Qt::AlignBottom);
    // There is a single result for the whole weld, so the mark goes on the plate's centre.
    out.governing(0, 0, pointText(result.sigma, result.tau, eta, false));
    return out.take();
}

namespace {

void arrowHead(QPainter &painter, const QPointF &tip, const QPointF &direction, double size)
{
    // A zero direction draws nothing. The head is `size` long and 2 · size / 2.5 wide at its base.
    const double length = std::hypot(direction.x(), direction.y());
    if (length == 0)
        return;
    const QPointF u = direction / length;
    const QPointF n(-u.y(), u.x());
    painter.drawPolygon(
        QPolygonF({tip, tip - u * size + n * (size / 2.5), tip - u * size - n * (size / 2.5)}));
}

void paintBands(QPainter &painter, const GroupScene &scene)
{
    for (const Band &band : scene.bands) {
        // The colour runs from eta1 at end1 to eta2 at end2, so a weld shows how its use changes
        // along its length.
        QLinearGradient gradient(band.end1, band.end2);
        gradient.setColorAt(0, utilisationColour(band.eta1));
        gradient.setColorAt(1, utilisationColour(band.eta2));
        painter.setBrush(gradient);
        painter.setPen(QPen(Qt::black, 0.6));
        painter.drawPolygon(band.polygon);
    }
}

void paintLoads(QPainter &painter, const GroupScene &scene, double unit)
{
    painter.setPen(QPen(LoadColour, 1.6));
    painter.setBrush(LoadColour);
    for (const Arrow &arrow : scene.arrows) {
        // Out of the plane, a dot means towards the reader and a cross means away. The brush is
        // cleared for the ring only.
        if (arrow.outOfPlane) {
            const QPointF p = arrow.line.p1();
            const double r = 1.6 * unit;
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(p, r, r);
            painter.setBrush(LoadColour);
            if (arrow.towardsReader) {
                painter.drawEllipse(p, r / 3, r / 3);
            } else {
                painter.drawLine(p + QPointF(-r, -r) * 0.7, p + QPointF(r, r) * 0.7);
                painter.drawLine(p + QPointF(-r, r) * 0.7, p + QPointF(r, -r) * 0.7);
            }
            continue;
        }
        painter.drawLine(arrow.line);
        arrowHead(painter, arrow.line.p2(), arrow.line.p2() - arrow.line.p1(), 2.4 * unit);
    }
    for (const Arc &arc : scene.arcs) {
        const QRectF box(arc.centre - QPointF(arc.radius, arc.radius),
                         QSizeF(2 * arc.radius, 2 * arc.radius));
        painter.setBrush(Qt::NoBrush);
        // drawArc takes sixteenths of a degree.
        painter.drawArc(box, int(arc.start * 16), int(arc.span * 16));
        const double end = (arc.start + arc.span) * std::numbers::pi / 180;
        const QPointF tip = arc.centre + QPointF(std::cos(end), -std::sin(end)) * arc.radius;
        // The tangent along the span's direction.
        const QPointF tangent = QPointF(-std::sin(end), -std::cos(end)) * (arc.span > 0 ? 1 : -1);
        painter.setBrush(LoadColour);
        arrowHead(painter, tip, tangent, 2 * unit);
    }
}

void paintDimensions(QPainter &painter, const GroupScene &scene, double unit)
{
    painter.setPen(QPen(Qt::darkGray, 0.8));
    painter.setBrush(Qt::darkGray);
    for (const Dimension &d : scene.dimensions) {
        // Extension lines go from the feature to the dimension line, with heads at both ends
        // pointing outwards.
        painter.drawLine(d.feature.p1(), d.line.p1());
        painter.drawLine(d.feature.p2(), d.line.p2());
        painter.drawLine(d.line);
        const QPointF along = d.line.p2() - d.line.p1();
        arrowHead(painter, d.line.p2(), along, 1.5 * unit);
        arrowHead(painter, d.line.p1(), -along, 1.5 * unit);
    }
}

} // namespace

void paint(QPainter &painter, const QRectF &frame, const GroupScene &scene)
{
    // An empty frame would give a zero or infinite scale, so nothing is drawn.
    if (scene.frame.isEmpty() || frame.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // One scale for both axes fits the scene frame into `frame`, centred; the spare room goes to
    // the longer side.
    const double s
        = std::min(frame.width() / scene.frame.width(), frame.height() / scene.frame.height());
    painter.translate(frame.center());
    painter.scale(s, s);
    painter.translate(-scene.frame.center());
    // This is the same unit the Builder used, so mark sizes match the offsets measured at build
    // time.
    const double unit = std::min(scene.frame.width(), scene.frame.height()) / 100;

    // Layers paint in order: outlines, weld bands, axes, centroid, dimensions, loads, the
    // governing mark and, last, the texts, so texts stay readable over everything else.
    painter.setPen(QPen(Qt::gray, 0.8));
    for (const Shape &shape : scene.shapes) {
        painter.setBrush(shape.fill);
        painter.drawPolygon(shape.polygon);
    }
    paintBands(painter, scene);
    painter.setPen(QPen(Qt::darkGray, 0.8, Qt::DashDotLine));
    for (const QLineF &axis : scene.axes)
        painter.drawLine(axis);
    if (scene.centroid) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        painter.drawEllipse(*scene.centroid, unit, unit);
    }
    paintDimensions(painter, scene, unit);
    paintLoads(painter, scene, unit);
    if (scene.governing) {
        painter.setPen(QPen(MarkColour, 1.8));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(*scene.governing, 1.8 * unit, 1.8 * unit);
        if (scene.leader)
            painter.drawLine(*scene.leader);
    }
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("宋体")});
    // The pixel size is set under the scene's transform, so the text scales with the drawing. It
    // is at least 1.
    font.setPixelSize(std::max(1, int(std::lround(scene.textSize))));
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Each text is laid into the same box that placement checked. TextDontClip lets a text wider
    // than the estimate show in full.
    for (const Label &label : scene.labels)
        painter.drawText(labelRect(label, scene.textSize), label.alignment | Qt::TextDontClip,
                         label.text);
    // Restores the caller's painter state, transform included.
    painter.restore();
}

} // namespace drawing
