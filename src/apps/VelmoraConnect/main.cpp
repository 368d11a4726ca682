/*
 * Builds the application object and returns ExecutaVelmoraConnect's result as exit code.
 */
#include "tools/ProgramasTools.h"
#include "ui/Application.h"

int main(int argc, char** argv) {
    velmora::Application app(argc, argv);
    return velmora::tools::ExecutaVelmoraConnect(app);
}
