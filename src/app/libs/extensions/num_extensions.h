#pragma once

#include <QMarginsF>

// Sizes in the views are written for the reference screen; these scale them to the display.
namespace NumExtensions {
// The value times the width, height and font factor of ServiceDisplayScale.
double w(double value);
double h(double value);
double f(double value);
}  // namespace NumExtensions

// Insets: left and right `w(value)`, top and bottom `h(value)`.
QMarginsF allDynamic(double value);
