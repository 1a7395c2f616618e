#pragma once

class QWidget;

namespace tarbo {

// When the window hides, the keyboard focus goes back to the control that
// had it when the window showed, so the user goes on where they left off.
// When that control is gone, hidden or disabled, its window only becomes
// active again. The desktop minimising the window gives nothing back.
void returnFocusOnHide(QWidget* window);

} // namespace tarbo
