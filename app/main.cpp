// The desktop application: build/app/corvanta [project.zelmora]
#include "app/window/Startup.h"

int main(int argc, char** argv) { return Corvanta::App::RunApplication(argc, argv); }
