// Plots draw text and panels make widgets, which need a QApplication.
#include "support/QtTestMain.h"
