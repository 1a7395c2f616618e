#pragma once

#include <QSize>

namespace tarbo {

// The program-wide mouse pointer. The hourglass is a state, not a stack:
// however often it is set, one return to the default clears it.
class MousePointer {
public:
    virtual ~MousePointer() = default;
    virtual void setHourglass() = 0;
    virtual void setDefault() = 0;
    virtual bool isHourglass() const = 0;
};

// What the desktop offers the windows besides message boxes.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    virtual void beep() = 0;
    virtual QSize screenSize() const = 0;
    // Ends the whole program at once, whatever windows are still open.
    virtual void endProgram() = 0;
};

// Ends the program's event loop with an exit code; the one way the program
// leaves it.
void leaveEventLoop(int exitCode);

class QtMousePointer : public MousePointer {
public:
    void setHourglass() override;
    void setDefault() override;
    bool isHourglass() const override;

private:
    bool hourglass_ = false;
};

class QtDesktopServices : public DesktopServices {
public:
    void beep() override;
    QSize screenSize() const override;
    void endProgram() override;
};

} // namespace tarbo
