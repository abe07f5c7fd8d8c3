#pragma once

namespace tovi {

class DisplayInterface;

// Creates the implementation a Display forwards to; the caller owns it.
DisplayInterface* createPlatformDisplay();

} // namespace tovi
