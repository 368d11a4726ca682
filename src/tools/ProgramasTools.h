#pragma once

namespace velmora {
class Application;
}

namespace velmora::tools {

// The programs' runs. The packer programs return 0 when the result is ACAO=FINALIZOU,
// 1 for ACAO=ERROEXEC, 2 for ACAO=CANCELAR and 3 when ATZ.RET could not be written.
int ExecutaCompactador(Application& app);
int ExecutaDescompactador(Application& app);
int ExecutaVelmoraConnect(Application& app);

} // namespace velmora::tools
