#pragma once

#include "check/Check.h"

// The worked example of the welds note: two fillet welds, Q235 with E43, parts 10 and 12 mm,
// hf 8, each 200 long, 300 kN along them; satisfied at a utilisation of 0.910.
inline check::CheckInput workedExample()
{
    check::CheckInput input;
    input.form = weld::Form::DoubleFillet;
    input.t1 = 10;
    input.t2 = 12;
    input.hf = 8;
    input.lf = 200;
    input.shear = 300;
    return input;
}
