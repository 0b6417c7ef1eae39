#include "Styles.h"

#include "app/util/Function.h"

namespace style {

// The colours come from the palette at run time, so they are set here.
FormRow::FormRow()
    : background(Qt::white), labelColor(Function::getColorForContent2()), fieldColor(Function::getColorForTitle1()),
      lineColor(Function::getColorForLine())
{ }

ActionButton::ActionButton() : titleColor(Qt::white), background(Function::getColorForButton1()) { }

} // namespace style
