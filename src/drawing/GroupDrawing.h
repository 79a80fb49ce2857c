#pragma once

#include "group/Angle.h"
#include "group/Butt.h"
#include "group/Templates.h"

#include <QColor>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPainter;

// The drawing of a weld group, to scale: what the group dialog, the group sheet and the PNG of
// the command line all show. It comes in two halves so that its geometry can be tested
// without looking at pixels: sceneOf() lays a checked group out in the drawing's own
// coordinates (pixels of a frame, y down, the connection's millimetres scaled alike along x
// and y and centred), and paint() draws such a scene into any rectangle, scaled as a whole so
// that it always fits.
namespace drawing {

// A weld as a band along its calculated length: as wide as its throat at the drawing's scale
// (never thinner than MinBandWidth, so that a long group's welds still show), beside the
// member's face on the side away from the member (centred on the weld's line where no member
// is drawn: a custom group, a butt weld), with its utilisation at each end; paint() fills it
// with the gradient of utilisationColour() from one end to the other.
struct Band
{
    QPolygonF polygon; // four corners
    QPointF end1; // the middle of each end: the weld's end points, scaled
    QPointF end2;
    double width = 0; // across the band
    double eta1 = 0;
    double eta2 = 0;
    QString label; // the weld's number in the report, or its name and force for an angle
};

// A force in the plane: an arrow whose shaft lies on the force's line of action, its head at
// `line.p2()`. A force out of the plane is a circle at the point it acts through (a dot when
// it comes out of the drawing towards the reader, a cross when it goes in).
struct Arrow
{
    QLineF line;
    QString label;
    bool outOfPlane = false;
    bool towardsReader = false;
};

// A moment: an arc about `centre`, angles in degrees as QPainter takes them (0 at three
// o'clock, counter-clockwise positive), its head at the end of the span.
struct Arc
{
    QPointF centre;
    double radius = 0;
    double start = 0;
    double span = 0;
    QString label;
};

// A dimension line between two points of the connection, drawn beside them: `feature` joins
// the points themselves, `line` the dimension line with its text at its middle.
struct Dimension
{
    QLineF feature;
    QLineF line;
    QString text;
};

// A text at a point, aligned to it as `alignment` says (Qt::Alignment flags); sceneOf() keeps
// its box (labelRect) inside the frame.
struct Label
{
    QPointF anchor;
    QString text;
    int alignment = 0;
};

// A filled outline with no weld in it: the member, the plates, the gusset, an angle; or a
// stress diagram.
struct Shape
{
    QPolygonF polygon;
    QColor fill;
};

struct GroupScene
{
    QRectF frame; // what the scene was fitted to
    double scale = 1; // drawing units per mm
    std::vector<Shape> shapes; // drawn first, in order
    std::vector<Band> bands;
    std::optional<QPointF> centroid;
    std::vector<QLineF> axes; // the centroid's axes (dash-dotted)
    std::vector<Arrow> arrows;
    std::vector<Arc> arcs;
    std::optional<QPointF> governing; // the governing point, circled
    std::optional<QLineF> leader; // from the mark to its text in a corner of the frame
    std::vector<Dimension> dimensions;
    std::vector<Label> labels; // every text: loads', marks', dimensions', welds'
    double textSize = 12; // the labels' pixel size in the frame's units
};

// The frame a scene is laid out in when no other is asked for: the dialog's picture and the
// PNG's size, 4:3.
inline const QRectF DefaultFrame(0, 0, 800, 600);
inline constexpr double MinBandWidth = 2;

// A fillet group (a template's or a custom one): the member's outline, the welds coloured by
// their ends' utilisation, the centroid and its axes, the loads where they act (a shear at
// x = e when given), the governing point with its σf, τf and η, the template's dimensions.
GroupScene sceneOf(const group::FilletRequest &request, const group::FilletResult &result,
                   const QRectF &frame = DefaultFrame);
// Angles lapped on a gusset: the gusset, the angle with its other leg along the back, the
// back, toe and end welds as the layout has them with their forces and lengths (each weld's
// utilisation its force over its capacity), the axial force.
GroupScene sceneOf(const group::AngleInput &input, const group::AngleResult &result,
                   const QRectF &frame = DefaultFrame);
// A butt-welded I or T: the section with each plate's weld coloured by the utilisation of its
// points, the neutral axis, σ along the height and τ at the neutral axis as diagrams beside it,
// the governing point with its stresses.
GroupScene sceneOf(const group::ButtRequest &request, const group::ButtResult &result,
                   const QRectF &frame = DefaultFrame);
// An oblique butt weld: the plate, the weld across it at θ, the force at both ends, σ, τ, η.
GroupScene sceneOf(const group::ButtRequest &request, const group::ObliqueResult &result,
                   const QRectF &frame = DefaultFrame);

// Green at 0, yellow at 0.5, red at 1 and beyond.
QColor utilisationColour(double utilisation);

// The box a label's text takes in the scene, by a width per character that errs wide (a Latin
// character 0.62 of the text size, any other a whole one).
QRectF labelRect(const Label &label, double textSize);

// Draws `scene` into `frame` of `painter`: the scene's frame scaled alike along x and y and
// centred, so the drawing fits whatever the frame's shape.
void paint(QPainter &painter, const QRectF &frame, const GroupScene &scene);

} // namespace drawing
