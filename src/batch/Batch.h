#pragma once

// Tables: every combination of several choices and numbers, calculated or checked one by one
// and streamed out as CSV or JSON Lines. Nothing is kept per row, so a table of millions of
// rows runs in the memory of one.
//
// The parts, each on the ones before it: Text (errors, the row limit, reading and writing
// numbers), Axis (a list or range of numbers) and Choices (a list of names), RowWriter (the
// formats, the sink and its buffer), then the two kinds of table, CapacityTable (the nominal
// calculation's loads) and CheckTable (the code check's).
#include "batch/Axis.h"
#include "batch/CapacityTable.h"
#include "batch/CheckTable.h"
#include "batch/Choices.h"
#include "batch/RowWriter.h"
#include "batch/Text.h"
