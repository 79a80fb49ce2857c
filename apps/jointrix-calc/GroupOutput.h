#pragma once

// The two forms of a weld group's check on the standard output: the report as text and one
// JSON object.

#include "GroupOptions.h"
#include "drawing/GroupDrawing.h"

#include <QImage>
#include <QString>

#include <string>

namespace calccli {

// The group's report as plain text (group::reportLines through check::plainText).
QString groupText(const GroupRun &run);

// One JSON object with the keys of the kind's family: for fillet groups group, code, steel,
// electrode, strengths, beta_f, welds, section, actions, points, governing, utilisation,
// rules, required_hf, ok; for angles group, code, steel, electrode, k1, k2, n1, n2, n3, welds,
// rules, ok; for butt sections group, code, steel, section, strengths (per plate), points,
// utilisation, rules, ok; for an oblique butt weld group, code, steel, lw, sigma, tau,
// strengths, utilisation, rules, ok. Numbers in the shortest text that reads back to the same
// double, null where there is none.
std::string groupJson(const GroupRun &run);

// The group's drawing (drawing::sceneOf of its family) in `frame`.
drawing::GroupScene groupScene(const GroupRun &run, const QRectF &frame = drawing::DefaultFrame);

// The drawing as a picture on white, twice the default frame's size. Needs a QGuiApplication.
QImage groupPicture(const GroupRun &run);

} // namespace calccli
