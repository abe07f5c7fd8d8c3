#include "display/PlatformDisplay.h"

#include "display/web/CanvasDisplay.h"

namespace tovi {

// In a web page a display is a canvas.
DisplayInterface* createPlatformDisplay()
{
    return new CanvasDisplay();
}

} // namespace tovi
