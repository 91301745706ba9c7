// Plots draw text, which needs a QGuiApplication at least.
#include "support/QtTestMain.h"
