#pragma once

namespace velmora {
class Application;
}

namespace velmora::sync {

// Brevonta: the settings dialog of the synchronisation service as the only window.
int ExecutaBrevonta(Application& app);

} // namespace velmora::sync
