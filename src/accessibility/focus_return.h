#pragma once

class QWidget;

namespace tarbo {

// When the window hides, the keyboard focus goes back to the control that
// had it when the window showed, or when the window was last brought
// forward, so the user goes on where they left off. When that control is
// gone, hidden or disabled, its window only becomes active again. The
// desktop minimising the window gives nothing back.
void returnFocusOnHide(QWidget* window);

// Shows the window, raised and active: opened, or asked for again while it
// shows, from the control that has the focus.
void bringForward(QWidget* window);

} // namespace tarbo
