#pragma once

class QWidget;

// The window jointrix-host shows, built by hand in plain Qt with the same labels, lists, fields,
// faces, diagram and report text: the fair baseline of the module's cold start and memory.
namespace handform {

// Builds the window as a child of `container`, at 0, 0 with the tool's designed size, and
// returns it; it shows with its container.
QWidget *build(QWidget *container);

// What Calculate writes into the window's report: four lines in the report's face.
void writeReport(QWidget *window);

} // namespace handform
